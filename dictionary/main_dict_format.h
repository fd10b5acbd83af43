// The layout of a main dictionary file: a 64-byte header, a directory of 4097
// chain offsets, then the chains of the bins in ascending order.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace dictionary {

inline constexpr std::string_view kMainHeaderText = "Word Orvel main dictionary                          ";
inline constexpr std::size_t kMainHeaderSize = 64;
inline constexpr std::uint8_t kMainHeaderEndMark = 0x1A;  // typing the file shows the header line only
inline constexpr std::size_t kDirectoryEntries = 4097;
inline constexpr std::size_t kDirectoryOffset = kMainHeaderSize;
// Header and directory; the data area starts here.
inline constexpr std::size_t kMainDataOffset = kDirectoryOffset + 4 * kDirectoryEntries;
inline constexpr std::size_t kChainBlockSize = 256;
// A record holds at most 31 bytes and takes over at most 7 from the word before.
inline constexpr std::size_t kMaxStoredCodedLength = 31;
inline constexpr std::size_t kMaxSharedPrefix = 7;

static_assert(kMainHeaderText.size() == 52);
static_assert(kMainDataOffset == 16452);

// The control byte of a record: the bytes taken over from the word before
// (high three bits) and the bytes that follow (low five; 0 ends the chain).
struct RecordHead {
  std::size_t shared;
  std::size_t length;
};
inline RecordHead SplitControl(std::uint8_t control) { return {std::size_t{control} >> 5, control & 0x1Fu}; }

inline std::uint32_t LoadOffset(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

inline void StoreOffset(std::uint8_t* p, std::uint32_t value) {
  p[0] = static_cast<std::uint8_t>(value);
  p[1] = static_cast<std::uint8_t>(value >> 8);
  p[2] = static_cast<std::uint8_t>(value >> 16);
  p[3] = static_cast<std::uint8_t>(value >> 24);
}

// After reading `got` bytes of a file's front block into `block`: a directory
// entry the file does not wholly supply, or one pointing below `first_chain`
// (into the header or directory, where no chain can lie), names no chain.
inline void ClearUnusableEntries(std::uint8_t* block, std::size_t directory_offset, std::size_t entries,
                                 std::size_t got, std::uint32_t first_chain) {
  for (std::size_t bin = 0; bin < entries; ++bin) {
    std::uint8_t* entry = block + directory_offset + 4 * bin;
    const bool supplied = directory_offset + 4 * bin + 4 <= got;
    if (!supplied || LoadOffset(entry) < first_chain) StoreOffset(entry, 0);
  }
}

}  // namespace dictionary

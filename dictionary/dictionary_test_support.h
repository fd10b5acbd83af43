// Building dictionary files byte by byte for tests.
#pragma once
#include <cstdint>
#include <initializer_list>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "dictionary/aux_dict_reader.h"
#include "dictionary/main_dict_format.h"

namespace dictionary::testing {

inline std::string Bytes(std::initializer_list<int> values) {
  std::string s;
  for (int v : values) s += static_cast<char>(v);
  return s;
}

inline void PutOffset(std::string& file, std::size_t at, std::uint32_t value) {
  StoreOffset(reinterpret_cast<std::uint8_t*>(file.data() + at), value);
}

// Where directory entry b of each kind of file lies.
inline std::size_t MainEntry(std::size_t bin) { return kDirectoryOffset + 4 * bin; }
inline std::size_t AuxEntry(std::size_t bin) { return kAuxDirectoryOffset + 4 * bin; }

// Header and directory of a main dictionary, with the given chain offsets.
inline std::string MainHead(const std::map<int, std::uint32_t>& entries) {
  std::string head(kMainDataOffset, '\0');
  head.replace(0, kMainHeaderSize, kMainHeaderSize, ' ');
  head[0] = 52;
  head.replace(1, kMainHeaderText.size(), kMainHeaderText);
  head[kMainHeaderSize - 1] = 0x1A;
  for (const auto& [bin, offset] : entries) PutOffset(head, MainEntry(bin), offset);
  return head;
}

// An auxiliary dictionary: the chains laid out in the order given, each
// behind the one before, starting at the data area.
inline std::string AuxFile(const std::vector<std::pair<int, std::string>>& chains) {
  std::string file(kAuxHeaderSize, '\0');
  for (const auto& [bin, bytes] : chains) {
    PutOffset(file, AuxEntry(bin), static_cast<std::uint32_t>(file.size()));
    file += bytes;
  }
  return file;
}

}  // namespace dictionary::testing

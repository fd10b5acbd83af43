#include "dictionary/word_coding.h"

#include <array>

namespace dictionary {

namespace {

// Each byte's nibbles as one number, the first in the lowest four bits, with
// their count of bits above bit 16: a word is coded by shifting these into one
// register, with no step per nibble.
constexpr std::array<std::uint32_t, 256> MakePackedNibbles() {
  std::array<std::uint32_t, 256> packed{};
  for (std::size_t c = 0; c < 256; ++c) {
    const coding_tables::Nibbles& n = coding_tables::kTables.nibbles[c];
    std::uint32_t bits = 0;
    for (std::uint8_t i = 0; i < n.count; ++i) bits |= std::uint32_t{n.value[i]} << (4 * i);
    packed[c] = bits | (std::uint32_t{4} * n.count) << 16;
  }
  return packed;
}
constexpr std::array<std::uint32_t, 256> kPackedNibbles = MakePackedNibbles();

}  // namespace

std::size_t EncodeWord(std::string_view word, std::uint8_t* out) {
  const std::size_t n = word.size() < kMaxWordLength ? word.size() : kMaxWordLength;
  const auto* in = reinterpret_cast<const std::uint8_t*>(word.data());
  std::uint64_t pending = 0;  // coded bits not yet stored, the first lowest
  unsigned bits = 0;          // how many; below 32 between characters
  std::size_t length = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const std::uint32_t packed = kPackedNibbles[in[i]];
    pending |= std::uint64_t{packed & 0xFFFFu} << bits;
    bits += packed >> 16;
    if (bits >= 32) {
      // Only whole bytes of the code are stored, so nothing past its end.
      for (int b = 0; b < 4; ++b) out[length++] = static_cast<std::uint8_t>(pending >> (8 * b));
      pending >>= 32;
      bits -= 32;
    }
  }
  if (bits % 8 != 0) {
    pending |= std::uint64_t{15} << bits;  // the filler of an odd count of nibbles
    bits += 4;
  }
  for (; bits != 0; bits -= 8) {
    out[length++] = static_cast<std::uint8_t>(pending);
    pending >>= 8;
  }
  return length;
}

std::string EncodeWord(std::string_view word) {
  std::uint8_t buffer[kMaxCodedLength];
  const std::size_t length = EncodeWord(word, buffer);
  return std::string(reinterpret_cast<const char*>(buffer), length);
}

std::size_t DecodeWord(const std::uint8_t* form, std::size_t size, char* out) {
  const std::size_t nibble_count = 2 * size;
  std::size_t next = 0;
  auto take = [&](unsigned& nibble) {
    if (next >= nibble_count) return false;
    const std::uint8_t byte = form[next / 2];
    nibble = (next % 2 == 0) ? (byte & 15u) : (byte >> 4);
    ++next;
    return true;
  };
  std::size_t length = 0;
  unsigned a = 0, b = 0;
  while (length < kMaxWordLength && take(a)) {
    if (a < 12) {
      out[length++] = coding_tables::kAlphabet[a];
      continue;
    }
    if (!take(b)) break;
    if (a < 15 || b < 15) {
      const unsigned base = a == 12 ? 12 : a == 13 ? 28 : a == 14 ? 44 : 60;
      out[length++] = coding_tables::kAlphabet[base + b];
      continue;
    }
    unsigned lo = 0, hi = 0;
    if (!take(lo) || !take(hi)) break;
    out[length++] = static_cast<char>(lo + 16 * hi);
  }
  return length;
}

std::string DecodeWord(std::string_view form) {
  char buffer[kMaxWordLength];
  const std::size_t length =
      DecodeWord(reinterpret_cast<const std::uint8_t*>(form.data()), form.size(), buffer);
  return std::string(buffer, length);
}

}  // namespace dictionary

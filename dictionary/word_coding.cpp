#include "dictionary/word_coding.h"

#include <array>
#include <bit>
#include <cstring>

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

// The same for two bytes at once (the first in the low byte of the index),
// for every pair of characters of the alphabet: the nibbles in the low 16
// bits, the consonant bits of both above them, the count of bits in the top
// byte; 0 for a pair with a byte outside the alphabet, whose
// four nibbles would not fit beside the count. Most words are letters of the
// alphabet: half the steps.
struct PairTable {
  std::uint32_t packed[65536];
};
constexpr PairTable MakePairTable() {
  PairTable t{};
  for (std::size_t first = 0; first < 256; ++first) {
    const std::uint32_t a = kPackedNibbles[first];
    if ((a >> 16) > 8) continue;
    for (std::size_t second = 0; second < 256; ++second) {
      const std::uint32_t b = kPackedNibbles[second];
      if ((b >> 16) > 8) continue;
      const std::uint32_t a_bits = a >> 16;
      const std::uint32_t mask = coding_tables::kTables.mask[first] | coding_tables::kTables.mask[second];
      t.packed[first | second << 8] =
          ((a & 0xFFFFu) | (b & 0xFFFFu) << a_bits) | mask << 16 | (a_bits + (b >> 16)) << 24;
    }
  }
  return t;
}
constexpr PairTable kPairs = MakePairTable();

void Take(std::uint32_t packed, std::uint64_t& pending, unsigned& bits) {
  pending |= std::uint64_t{packed & 0xFFFFu} << bits;
  bits += (packed >> 16) & 0xFFu;
}

// Two bytes as an index of the pair table, from one load.
std::uint16_t Index(const std::uint8_t* two_bytes) {
  std::uint16_t two = 0;
  std::memcpy(&two, two_bytes, sizeof two);
  if constexpr (std::endian::native == std::endian::big) two = static_cast<std::uint16_t>(two >> 8 | two << 8);
  return two;
}

// The coding of one word; with kBin, also the consonant mask of its bin (of
// the characters it codes).
template <bool kBin>
std::size_t Encode(std::string_view word, std::uint8_t* out, unsigned& mask) {
  const auto& tables = coding_tables::kTables;
  const std::size_t n = word.size() < kMaxWordLength ? word.size() : kMaxWordLength;
  const auto* in = reinterpret_cast<const std::uint8_t*>(word.data());
  std::uint64_t pending = 0;  // coded bits not yet stored, the first lowest
  unsigned bits = 0;          // how many; below 32 between steps
  std::size_t length = 0;
  mask = 0;
  auto store_four = [&] {
    // Four whole bytes of the code in one store: nothing past its end.
    auto bytes = static_cast<std::uint32_t>(pending);
    if constexpr (std::endian::native == std::endian::big) bytes = __builtin_bswap32(bytes);
    std::memcpy(out + length, &bytes, sizeof bytes);
    length += 4;
    pending >>= 32;
    bits -= 32;
  };
  std::size_t i = 0;
  if (kBin && n > 0) {
    Take(kPackedNibbles[in[0]], pending, bits);  // the first character picks the group only
    i = 1;
  }
  // From 12 characters on, the first quarter of the word adds no consonant
  // bits either: the pairs before it are coded alone first.
  if (kBin && n >= 12) {
    const std::size_t from = n / 4 - 1;  // the first character of the mask, from 0
    for (; i + 2 <= from; i += 2) {
      const std::uint32_t pair = kPairs.packed[Index(in + i)];
      if (pair != 0) {
        pending |= std::uint64_t{pair & 0xFFFFu} << bits;
        bits += pair >> 24;
      } else {
        Take(kPackedNibbles[in[i]], pending, bits);
        Take(kPackedNibbles[in[i + 1]], pending, bits);
      }
      if (bits >= 32) store_four();
    }
    if (i < from) {
      Take(kPackedNibbles[in[i]], pending, bits);
      if (bits >= 32) store_four();
      ++i;
    }
  }
  // Four characters a step while both pairs are of the alphabet: at most 32
  // bits, which the 64 of pending hold beside the fewer than 32 waiting.
  // Four bytes are stored at every step and the end moves on by the whole
  // bytes among them (four or none), without a branch that the bits decide.
  // The characters before take at most two bytes each and those of the
  // alphabet here at most one, so the store lies well within out's
  // kMaxCodedLength bytes; what it puts past the end so far is written
  // again by the steps after.
  for (; i + 4 <= n; i += 4) {
    const std::uint32_t first = kPairs.packed[Index(in + i)];
    const std::uint32_t second = kPairs.packed[Index(in + i + 2)];
    if (first == 0 || second == 0) break;
    pending |= std::uint64_t{first & 0xFFFFu} << bits;
    bits += first >> 24;
    pending |= std::uint64_t{second & 0xFFFFu} << bits;
    bits += second >> 24;
    if (kBin) mask |= first | second;
    auto bytes = static_cast<std::uint32_t>(pending);
    if constexpr (std::endian::native == std::endian::big) bytes = __builtin_bswap32(bytes);
    std::memcpy(out + length, &bytes, sizeof bytes);
    const unsigned whole = (bits >> 5) << 5;  // 32 or 0
    length += whole >> 3;
    pending >>= whole;
    bits -= whole;
  }
  for (; i + 2 <= n; i += 2) {
    const std::uint32_t pair = kPairs.packed[Index(in + i)];
    if (pair != 0) {
      pending |= std::uint64_t{pair & 0xFFFFu} << bits;
      bits += pair >> 24;
      if (kBin) mask |= pair;
    } else {
      Take(kPackedNibbles[in[i]], pending, bits);
      Take(kPackedNibbles[in[i + 1]], pending, bits);
      if (kBin) mask |= std::uint32_t{tables.mask[in[i]]} << 16 | std::uint32_t{tables.mask[in[i + 1]]} << 16;
    }
    if (bits >= 32) store_four();
  }
  if (i < n) {
    Take(kPackedNibbles[in[i]], pending, bits);
    if (kBin) mask |= std::uint32_t{tables.mask[in[i]]} << 16;
    if (bits >= 32) store_four();
  }
  if (bits % 8 != 0) {
    pending |= std::uint64_t{15} << bits;  // the filler of an odd count of nibbles
    bits += 4;
  }
  // The last zero to four whole bytes, in at most two stores.
  const unsigned last = bits / 8;
  if (last >= 2) {
    auto two = static_cast<std::uint16_t>(pending);
    if constexpr (std::endian::native == std::endian::big) two = static_cast<std::uint16_t>(two >> 8 | two << 8);
    std::memcpy(out + length, &two, sizeof two);
    length += 2;
    pending >>= 16;
  }
  if (last % 2 != 0) out[length++] = static_cast<std::uint8_t>(pending);
  if (last == 4) {
    auto two = static_cast<std::uint16_t>(pending);
    if constexpr (std::endian::native == std::endian::big) two = static_cast<std::uint16_t>(two >> 8 | two << 8);
    std::memcpy(out + length, &two, sizeof two);
    length += 2;
  }
  mask = (mask >> 16) & 0xFFu;
  return length;
}

}  // namespace

std::size_t EncodeWord(std::string_view word, std::uint8_t* out) {
  unsigned mask = 0;
  return Encode<false>(word, out, mask);
}

std::size_t EncodeWordAndBin(std::string_view word, std::uint8_t* out, int& bin) {
  unsigned mask = 0;
  const std::size_t length = Encode<true>(word, out, mask);
  if (word.size() > kMaxWordLength || word.empty()) {
    bin = WordBin(word);  // the first quarter left out of the mask
  } else {
    bin = coding_tables::kTables.group[static_cast<std::uint8_t>(word[0])] * 256 + static_cast<int>(mask);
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

#include "dictionary_change/word_normalisation.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

namespace dictionary_change {
namespace {

constexpr std::array<char, 256> MakeLowerTable() {
  std::array<char, 256> t{};
  for (int c = 0; c < 256; ++c) t[static_cast<std::size_t>(c)] = static_cast<char>(c);
  for (int c = 'A'; c <= 'Z'; ++c) t[static_cast<std::size_t>(c)] = static_cast<char>(c + 32);
  constexpr std::uint8_t kPairs[][2] = {{0x80, 0x87}, {0x8E, 0x84}, {0x8F, 0x86}, {0x90, 0x82}, {0x92, 0x91},
                                        {0x99, 0x94}, {0x9A, 0x81}, {0x9D, 0x9B}, {0xA5, 0xA4}};
  for (const auto& p : kPairs) t[p[0]] = static_cast<char>(p[1]);
  return t;
}
constexpr std::array<char, 256> kLower = MakeLowerTable();
constexpr std::uint64_t kOnes = 0x0101010101010101u;

// True when none of eight bytes (as one number) is 32 or below, a capital
// A-Z or 128 and above, that is, when StripAndLowerInPlace keeps them.
bool PlainBytes(std::uint64_t v) {
  constexpr std::uint64_t kHigh = 0x8080808080808080u;
  if ((v & kHigh) != 0) return false;
  // Each byte is below 128 now, so these sums carry into no other byte.
  const std::uint64_t above_blank = v + kOnes * (0x80 - 33);
  const std::uint64_t from_a = v + kOnes * (0x80 - 'A');
  const std::uint64_t past_z = v + kOnes * (0x80 - 'Z' - 1);
  return (~above_blank & kHigh) == 0 && (from_a & ~past_z & kHigh) == 0;
}

std::uint64_t Load8(const char* at) {
  std::uint64_t v = 0;
  std::memcpy(&v, at, sizeof v);
  return v;
}

// The n (below 8) bytes at `at`, in the places a load of eight would put
// them, the places above filled with small letters; nothing past at + n is
// read. (Little-endian byte order.)
std::uint64_t LoadShort(const char* at, std::size_t n) {
  std::uint64_t v = 0;
  if (n >= 4) {
    std::uint32_t low = 0, high = 0;
    std::memcpy(&low, at, sizeof low);
    std::memcpy(&high, at + n - 4, sizeof high);
    v = low | std::uint64_t{high} << (8 * (n - 4));  // the bytes both hold alike
  } else if (n > 0) {
    const auto byte = [at](std::size_t i) { return std::uint64_t{static_cast<unsigned char>(at[i])} << (8 * i); };
    v = byte(0) | byte(n / 2) | byte(n - 1);
  }
  const std::uint64_t kept = n == 0 ? 0 : ~std::uint64_t{0} >> (64 - 8 * n);
  return v | (kOnes * 'a' & ~kept);
}

}  // namespace

void StripBlanksInPlace(std::string& text) {
  text.erase(std::remove_if(text.begin(), text.end(),
                            [](char c) { return static_cast<unsigned char>(c) <= 32; }),
             text.end());
}

char LowerChar(char c) { return kLower[static_cast<unsigned char>(c)]; }

void LowerWordInPlace(std::string& text) {
  for (char& c : text) c = LowerChar(c);
}

std::string LowerWord(std::string_view text) {
  std::string out(text);
  LowerWordInPlace(out);
  return out;
}

void StripAndLowerInPlace(std::string& text) {
  // Most lines are one word in small letters already: only looked at, eight
  // bytes at a time.
  const std::size_t n = text.size();
  std::size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    std::uint64_t v = 0;
    std::memcpy(&v, text.data() + i, sizeof v);
    if (!PlainBytes(v)) break;
  }
  while (i < n) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c <= 32 || kLower[c] != static_cast<char>(c)) break;
    ++i;
  }
  if (i == n) return;
  std::size_t kept = i;
  for (; i < n; ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c > 32) text[kept++] = kLower[c];
  }
  text.resize(kept);
}

std::size_t StripAndLowerInto(std::string_view text, char* out, bool& ascii) {
  const char* in = text.data();
  const std::size_t n = text.size();
  // A line that is one word in small letters already is copied eight bytes
  // at a time, the last eight overlapping the ones before; a short one in
  // one step.
  if constexpr (std::endian::native == std::endian::little) {
    if (n >= 8) {
      std::size_t i = 0;
      bool plain = true;
      for (; i + 8 <= n && plain; i += 8) {
        const std::uint64_t v = Load8(in + i);
        plain = PlainBytes(v);
        std::memcpy(out + i, &v, sizeof v);
      }
      if (plain && i < n) {
        const std::uint64_t v = Load8(in + n - 8);
        plain = PlainBytes(v);
        std::memcpy(out + n - 8, &v, sizeof v);
      }
      if (plain) {
        ascii = true;
        return n;
      }
    } else {
      const std::uint64_t v = LoadShort(in, n);
      if (PlainBytes(v)) {
        std::memcpy(out, &v, sizeof v);
        ascii = true;
        return n;
      }
    }
  }
  unsigned high = 0;
  std::size_t kept = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const auto c = static_cast<unsigned char>(in[i]);
    high |= c;
    if (c > 32) out[kept++] = kLower[c];
  }
  ascii = high < 0x80;
  return kept;
}

}  // namespace dictionary_change

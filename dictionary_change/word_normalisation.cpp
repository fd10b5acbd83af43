/*
 * Turns a line into its word by dropping bytes up to 32 and lowering capitals through one
 * 256-entry table built at compile time. The in-place and the copying forms share that table and
 * must agree on every input.
 */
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
  // Bytes outside A-Z and these pairs keep their own value, so lowering twice changes nothing
  // more.
  for (const auto& p : kPairs) t[p[0]] = static_cast<char>(p[1]);
  return t;
}
constexpr std::array<char, 256> kLower = MakeLowerTable();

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
    if (!normalisation::PlainBytes(v)) break;
  }
  // Finds the exact byte that must change. Small accented letters stop the eight-byte steps but
  // pass here.
  while (i < n) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c <= 32 || kLower[c] != static_cast<char>(c)) break;
    ++i;
  }
  if (i == n) return;
  // Everything before i is right already. kept never passes i, so no unread byte is overwritten:
  // in "ab Cd" both start at 2, and the text ends as "abcd" with length 4.
  std::size_t kept = i;
  for (; i < n; ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c > 32) text[kept++] = kLower[c];
  }
  text.resize(kept);
}

std::size_t StripAndLowerIntoByBytes(std::string_view text, char* out, bool& ascii) {
  unsigned high = 0;
  std::size_t kept = 0;
  for (const char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    // Dropped bytes count too, since ascii describes the input. One byte of 128 or above leaves
    // the top bit set.
    high |= c;
    if (c > 32) out[kept++] = kLower[c];
  }
  ascii = high < 0x80;
  return kept;
}

}  // namespace dictionary_change

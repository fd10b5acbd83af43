// The nibble code of words and the bin a word is filed under. The tables are
// fixed: the editor's word checker finds a word in a main dictionary only
// through exactly these, so nothing here may change.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace dictionary {

inline constexpr std::size_t kMaxWordLength = 50;
// Two bytes per character at most (a character outside the alphabet takes
// four nibbles).
inline constexpr std::size_t kMaxCodedLength = 2 * kMaxWordLength;
inline constexpr int kBinCount = 4096;

namespace coding_tables {

// The frequency alphabet, positions 1 to 75.
inline constexpr char kAlphabet[76] =
    "eisatnrlocdugpmhbyfjkqvwxz-'"
    "\x81\x82\x83\x84\x85\x86\x87\x88\x89\x8A\x8B\x8C\x8D\x91\x93\x94"
    "\x95\x96\x97\x98\x9B\x9C\x9D\x9E\x9F\xA0\xA1\xA2\xA3\xA4\xA6\xA7"
    "\xE0\xE1\xE2\xE3\xE4"
    "0123456789";

// Bytes 128 to 165 as letters for bin selection.
inline constexpr char kFolding[39] = "cueaaaaceeeiiiaaeaaooouuyouo$o$faiounn";

// The nibbles that stand for one character.
struct Nibbles {
  std::uint8_t count;
  std::uint8_t value[4];
};

struct Tables {
  Nibbles nibbles[256];
  char fold[256];
  std::uint8_t group[256];  // letter group of the folded character
  std::uint8_t mask[256];   // consonant bits of the folded character
};

constexpr std::uint8_t GroupOf(char f) {
  switch (f) {
    case 'a': case 'e': return 0;
    case 'd': return 1;
    case 't': return 2;
    case 'n': return 3;
    case 'm': return 4;
    case 'r': return 5;
    case 'l': return 6;
    case 'i': return 7;
    case 'g': case 'j': return 8;
    case 'o': case 'u': return 9;
    case 'p': return 10;
    case 's': return 11;
    case 'f': case 'v': return 12;
    case 'c': case 'k': case 'q': return 13;
    case 'b': return 14;
    default: return 15;
  }
}

constexpr std::uint8_t MaskOf(char f) {
  switch (f) {
    case 'b': case 'p': return 0x01;
    case 'c': case 'g': case 'j': case 'k': case 'q': return 0x02;
    case 'x': return 0x42;
    case 'd': case 't': return 0x04;
    case 'f': case 'v': return 0x08;
    case 'l': return 0x10;
    case 'm': case 'n': return 0x20;
    case 's': case 'z': return 0x40;
    case 'r': return 0x80;
    default: return 0;
  }
}

constexpr Tables MakeTables() {
  Tables t{};
  for (int c = 0; c < 256; ++c) {
    int p = 0;
    for (int i = 0; i < 75; ++i)
      if (static_cast<std::uint8_t>(kAlphabet[i]) == c) p = i + 1;
    Nibbles& n = t.nibbles[c];
    if (p >= 1 && p <= 12) {
      n = {1, {static_cast<std::uint8_t>(p - 1), 0, 0, 0}};
    } else if (p >= 13) {
      const int escape = p <= 28 ? 12 : p <= 44 ? 13 : p <= 60 ? 14 : 15;
      const int base = p <= 28 ? 13 : p <= 44 ? 29 : p <= 60 ? 45 : 61;
      n = {2, {static_cast<std::uint8_t>(escape), static_cast<std::uint8_t>(p - base), 0, 0}};
    } else {
      n = {4, {15, 15, static_cast<std::uint8_t>(c & 15), static_cast<std::uint8_t>(c >> 4)}};
    }
    char f = '$';
    if (c >= 'a' && c <= 'z') f = static_cast<char>(c);
    else if (c >= 128 && c <= 165) f = kFolding[c - 128];
    t.fold[c] = f;
    const bool letter = f >= 'a' && f <= 'z';
    t.group[c] = letter ? GroupOf(f) : 15;
    t.mask[c] = letter ? MaskOf(f) : 0;
  }
  return t;
}

inline constexpr Tables kTables = MakeTables();

}  // namespace coding_tables

// A letter a-z as it is, a byte 128-165 as the letter it carries, anything
// else as "$".
inline char FoldLetter(char c) {
  return coding_tables::kTables.fold[static_cast<std::uint8_t>(c)];
}

// The bin a word is filed under: the first character picks the letter group,
// the consonants from the later characters (the first quarter of a long word
// left out) make the mask. An empty word gives bin 3840, like a word whose
// first character is no letter.
inline int WordBin(std::string_view word) {
  const auto& t = coding_tables::kTables;
  if (word.empty()) return 15 * 256;
  const std::size_t n = word.size();
  std::size_t from = n / 4;
  if (from < 2) from = 2;
  unsigned mask = 0;
  for (std::size_t i = from; i <= n; ++i) mask |= t.mask[static_cast<std::uint8_t>(word[i - 1])];
  return t.group[static_cast<std::uint8_t>(word[0])] * 256 + static_cast<int>(mask);
}

// Writes the coded form into out, which holds kMaxCodedLength bytes, and
// returns its length; the bytes of out past the length may be written too.
// Only the first kMaxWordLength characters are coded.
std::size_t EncodeWord(std::string_view word, std::uint8_t* out);
std::string EncodeWord(std::string_view word);
// Both at once, in one pass over the word: EncodeWord's result, and WordBin
// of the word in bin.
std::size_t EncodeWordAndBin(std::string_view word, std::uint8_t* out, int& bin);

// Writes the word into out, which holds kMaxWordLength characters, and
// returns its length. A form that would give more characters stops there;
// an escape cut short by the end of the form is dropped.
std::size_t DecodeWord(const std::uint8_t* form, std::size_t size, char* out);
std::string DecodeWord(std::string_view form);

}  // namespace dictionary

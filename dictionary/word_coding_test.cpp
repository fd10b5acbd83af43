#include "dictionary/word_coding.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace dictionary {
namespace {

std::string Bytes(std::initializer_list<int> values) {
  std::string s;
  for (int v : values) s += static_cast<char>(v);
  return s;
}

struct Example {
  std::string word;
  std::string coded;
  int bin;
};

TEST(WordCodingTest, WorkedExamples) {
  const std::vector<Example> examples = {
      {"the", Bytes({0xC4, 0x03}), 512},
      {"a", Bytes({0xF3}), 0},
      {"e", Bytes({0xF0}), 0},
      {"dictionary", Bytes({0x1A, 0x49, 0x81, 0x35, 0xC6, 0xF5}), 422},
      {"A", Bytes({0xFF, 0x41}), 3840},
      {"x1", Bytes({0xCC, 0x6F}), 3840},
      {"don't", Bytes({0x8A, 0xC5, 0x4F}), 292},
      {"strawberry", Bytes({0x42, 0x36, 0xBC, 0x4C, 0x60, 0xC6, 0xF5}), 2949},
      {"abcdefghijklmnop", Bytes({0xC3, 0x94, 0x0A, 0x6C, 0x0C, 0x3C, 0xC1, 0xC7, 0x78, 0x2C, 0x85, 0x1C}), 63},
      {"na\x8Bve", Bytes({0x35, 0xAD, 0xAC, 0xF0}), 776},
      {"tee", Bytes({0x04, 0xF0}), 512},
      {"tea", Bytes({0x04, 0xF3}), 512},
      {"ae", Bytes({0x03}), 0},
  };
  for (const Example& e : examples) {
    SCOPED_TRACE(e.word);
    EXPECT_EQ(EncodeWord(e.word), e.coded);
    EXPECT_EQ(DecodeWord(e.coded), e.word);
    EXPECT_EQ(WordBin(e.word), e.bin);
  }
}

TEST(WordCodingTest, EveryCharacterClassCodesToItsNibbles) {
  // Single nibbles carry the filler; escape pairs fill a byte exactly.
  EXPECT_EQ(EncodeWord("e"), Bytes({0xF0}));
  EXPECT_EQ(EncodeWord("u"), Bytes({0xFB}));
  EXPECT_EQ(EncodeWord("g"), Bytes({0x0C}));                    // 12, 0
  EXPECT_EQ(EncodeWord("'"), Bytes({0xFC}));                    // 12, 15
  EXPECT_EQ(EncodeWord("\x81"), Bytes({0x0D}));                 // 13, 0
  EXPECT_EQ(EncodeWord("\x94"), Bytes({0xFD}));                 // 13, 15
  EXPECT_EQ(EncodeWord("\x95"), Bytes({0x0E}));                 // 14, 0
  EXPECT_EQ(EncodeWord("\xA7"), Bytes({0xFE}));                 // 14, 15
  EXPECT_EQ(EncodeWord("\xE0"), Bytes({0x0F}));                 // 15, 0
  EXPECT_EQ(EncodeWord("9"), Bytes({0xEF}));                    // 15, 14
  EXPECT_EQ(EncodeWord(std::string(1, '\0')), Bytes({0xFF, 0x00}));
  EXPECT_EQ(EncodeWord("\xFF"), Bytes({0xFF, 0xFF}));
  // An odd count of nibbles: the escape pair after a single nibble straddles bytes.
  EXPECT_EQ(EncodeWord("eg"), Bytes({0xC0, 0xF0}));
}

TEST(WordCodingTest, EveryByteRoundTripsInEveryPosition) {
  for (int c = 1; c < 256; ++c) {
    for (const std::string& frame : {std::string(), std::string("e"), std::string("ab")}) {
      std::string word = frame + static_cast<char>(c) + frame;
      ASSERT_EQ(DecodeWord(EncodeWord(word)), word) << "byte " << c;
    }
  }
}

TEST(WordCodingTest, RandomWordsRoundTrip) {
  std::mt19937 random(20261220);
  std::uniform_int_distribution<int> byte(1, 255);
  std::uniform_int_distribution<int> length(1, static_cast<int>(kMaxWordLength));
  for (int i = 0; i < 20000; ++i) {
    std::string word;
    const int n = length(random);
    for (int j = 0; j < n; ++j) word += static_cast<char>(byte(random));
    const std::string coded = EncodeWord(word);
    ASSERT_LE(coded.size(), kMaxCodedLength);
    ASSERT_EQ(DecodeWord(coded), word);
  }
  // A full-length word of the widest characters fills the buffer exactly.
  const std::string widest(kMaxWordLength, '\x01');
  EXPECT_EQ(EncodeWord(widest).size(), kMaxCodedLength);
  EXPECT_EQ(DecodeWord(EncodeWord(widest)), widest);
}

// The code as the tables describe it, one nibble at a time: the alphabet
// position of each character picks one nibble or an escape pair, any other
// byte is 15, 15 and its two halves; nibbles fill each byte low half first,
// and an odd count ends with the filler 15.
std::string ReferenceEncode(const std::string& word) {
  std::vector<int> nibbles;
  for (std::size_t i = 0; i < word.size() && i < kMaxWordLength; ++i) {
    const int c = static_cast<unsigned char>(word[i]);
    int p = 0;
    for (int a = 0; a < 75; ++a)
      if (static_cast<unsigned char>(coding_tables::kAlphabet[a]) == c) p = a + 1;
    if (p == 0) {
      nibbles.insert(nibbles.end(), {15, 15, c % 16, c / 16});
    } else if (p <= 12) {
      nibbles.push_back(p - 1);
    } else {
      const int group = (p - 13) / 16;  // 13-28, 29-44, 45-60, 61-75
      nibbles.insert(nibbles.end(), {12 + group, p - 13 - 16 * group});
    }
  }
  if (nibbles.size() % 2 != 0) nibbles.push_back(15);
  std::string coded;
  for (std::size_t i = 0; i < nibbles.size(); i += 2)
    coded += static_cast<char>(nibbles[i] | nibbles[i + 1] << 4);
  return coded;
}

// Codes through the buffer form and checks that nothing past the buffer's
// kMaxCodedLength bytes is touched (bytes past the code's end within them
// may be).
std::string EncodeChecked(const std::string& word) {
  std::uint8_t buffer[kMaxCodedLength + 8];
  std::fill(std::begin(buffer), std::end(buffer), std::uint8_t{0xA5});
  const std::size_t length = EncodeWord(word, buffer);
  EXPECT_LE(length, kMaxCodedLength);
  for (std::size_t i = kMaxCodedLength; i < sizeof buffer; ++i) EXPECT_EQ(buffer[i], 0xA5) << "byte " << i;
  return std::string(reinterpret_cast<const char*>(buffer), length);
}

TEST(WordCodingTest, EncodeAgreesWithTheNibbleByNibbleCode) {
  // Every byte, and every pair of bytes, behind zero to three single-nibble
  // characters so that each starts on either half of a byte.
  for (int c = 0; c < 256; ++c) {
    for (const std::string lead : {"", "e", "ee", "eee"}) {
      const std::string word = lead + static_cast<char>(c);
      ASSERT_EQ(EncodeChecked(word), ReferenceEncode(word)) << "byte " << c << " after " << lead.size();
    }
    for (int d = 0; d < 256; ++d) {
      const std::string word{static_cast<char>(c), static_cast<char>(d)};
      ASSERT_EQ(EncodeWord(word), ReferenceEncode(word)) << "bytes " << c << ", " << d;
    }
  }
  // Random words of every length up to past the limit, of any bytes and of
  // the letters most words are made of.
  std::mt19937 random(4402);
  std::uniform_int_distribution<int> byte(0, 255);
  std::uniform_int_distribution<int> letter('a', 'z');
  for (int i = 0; i < 30000; ++i) {
    std::string word;
    const int n = i % (static_cast<int>(kMaxWordLength) + 12);
    for (int j = 0; j < n; ++j) word += static_cast<char>(i % 3 == 0 ? byte(random) : letter(random));
    ASSERT_EQ(EncodeChecked(word), ReferenceEncode(word)) << testing::PrintToString(word);
  }
  for (const char wide : {'\x00', '\x01', 'g', 'e'}) {
    const std::string word(kMaxWordLength + 3, wide);
    EXPECT_EQ(EncodeChecked(word), ReferenceEncode(word)) << int{wide};
  }
}

// The coding with the bin in one pass gives what the two apart give: every
// pair of bytes, every length up to past the limit (the mask's first quarter
// left out from 12 characters on), bytes outside the alphabet among letters.
TEST(WordCodingTest, EncodeWordAndBinAgreesWithEncodeWordAndWordBin) {
  auto check = [](const std::string& word) {
    std::uint8_t buffer[kMaxCodedLength + 8];
    std::fill(std::begin(buffer), std::end(buffer), std::uint8_t{0xA5});
    int bin = -1;
    const std::size_t length = EncodeWordAndBin(word, buffer, bin);
    for (std::size_t i = kMaxCodedLength; i < sizeof buffer; ++i) ASSERT_EQ(buffer[i], 0xA5) << "byte " << i;
    ASSERT_EQ(std::string(reinterpret_cast<const char*>(buffer), length), EncodeWord(word))
        << testing::PrintToString(word);
    if (!word.empty()) {
      ASSERT_EQ(bin, WordBin(word)) << testing::PrintToString(word);
    }
  };
  for (int c = 0; c < 256; ++c)
    for (int d = 0; d < 256; ++d) check({'t', static_cast<char>(c), static_cast<char>(d)});
  std::mt19937 random(977);
  std::uniform_int_distribution<int> byte(0, 255);
  std::uniform_int_distribution<int> letter('a', 'z');
  for (int i = 0; i < 30000; ++i) {
    std::string word;
    const int n = i % (static_cast<int>(kMaxWordLength) + 12);
    for (int j = 0; j < n; ++j) word += static_cast<char>(random() % 8 == 0 ? byte(random) : letter(random));
    check(word);
  }
}

TEST(WordCodingTest, DistinctWordsHaveDistinctForms) {
  // Words that differ only in where a pending half byte falls.
  const std::vector<std::string> words = {"e", "ee", "eee", "g", "eg", "ge", "x", "\xE0", "0", "A", "AA"};
  for (std::size_t i = 0; i < words.size(); ++i)
    for (std::size_t j = i + 1; j < words.size(); ++j)
      EXPECT_NE(EncodeWord(words[i]), EncodeWord(words[j])) << words[i] << " / " << words[j];
}

TEST(WordCodingTest, DecodeOfDamagedForms) {
  struct Case {
    std::string form;
    std::string word;
  };
  const std::vector<Case> cases = {
      {"", ""},
      {Bytes({0xFF}), ""},                  // 15, 15 and nothing more
      {Bytes({0xFF, 0x01}), std::string(1, '\x01')},  // 15, 15, lo 1, hi 0
      {Bytes({0x0C}), "g"},
      {Bytes({0x4C}), "b"},                 // 12, 4: position 17
      {Bytes({0xF4, 0x3F}), "t"},           // t, then 15, 15, lo 3 and no hi
      {Bytes({0xFF, 0xFF}), "\xFF"},
      {Bytes({0xF0, 0xF0}), "e\xE0"},       // e, filler taken as escape 15 with 0
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.form));
    EXPECT_EQ(DecodeWord(c.form), c.word);
  }
}

// The decoding as the tables describe it, one nibble at a time: a nibble
// below 12 is a letter, 12-14 and a second nibble a letter of a later group,
// 15 and a second below 15 one of the last group, 15, 15 and two halves any
// byte; a form that ends inside a character ends the word.
std::string ReferenceDecode(const std::string& form) {
  std::vector<unsigned> nibbles;
  for (const char c : form) {
    nibbles.push_back(static_cast<unsigned char>(c) & 15u);
    nibbles.push_back(static_cast<unsigned char>(c) >> 4);
  }
  std::string word;
  std::size_t i = 0;
  while (word.size() < kMaxWordLength && i < nibbles.size()) {
    const unsigned a = nibbles[i++];
    if (a < 12) {
      word += coding_tables::kAlphabet[a];
      continue;
    }
    if (i >= nibbles.size()) break;
    const unsigned b = nibbles[i++];
    if (a < 15 || b < 15) {
      word += coding_tables::kAlphabet[(a == 12 ? 12 : a == 13 ? 28 : a == 14 ? 44 : 60) + b];
      continue;
    }
    if (i + 1 >= nibbles.size()) break;
    word += static_cast<char>(nibbles[i] + 16 * nibbles[i + 1]);
    i += 2;
  }
  return word;
}

// Any bytes, the twelve commonest letters' nibbles most often among them, so
// that long words meet the fifty-character cap too.
TEST(WordCodingTest, DecodeAgreesWithTheNibbleByNibbleDecoding) {
  std::mt19937 random(4711);
  for (int round = 0; round < 20000; ++round) {
    std::string form(random() % 40, '\0');
    for (char& c : form) {
      const unsigned lo = random() % 4 == 0 ? random() % 16 : random() % 12;
      const unsigned hi = random() % 4 == 0 ? random() % 16 : random() % 12;
      c = static_cast<char>(lo | hi << 4);
    }
    ASSERT_EQ(DecodeWord(form), ReferenceDecode(form)) << testing::PrintToString(form);
  }
}

TEST(WordCodingTest, DecodeStopsAtFiftyCharacters) {
  const std::string form(40, '\x00');  // 80 nibbles 0: eighty e
  EXPECT_EQ(DecodeWord(form), std::string(kMaxWordLength, 'e'));
  char out[kMaxWordLength + 1];
  out[kMaxWordLength] = '#';
  EXPECT_EQ(DecodeWord(reinterpret_cast<const std::uint8_t*>(form.data()), form.size(), out), kMaxWordLength);
  EXPECT_EQ(out[kMaxWordLength], '#');
}

TEST(WordCodingTest, EncodeCodesOnlyTheFirstFiftyCharacters) {
  const std::string longer(kMaxWordLength + 10, 'a');
  EXPECT_EQ(EncodeWord(longer), EncodeWord(longer.substr(0, kMaxWordLength)));
}

TEST(WordCodingTest, FoldLetter) {
  const std::string folded = "cueaaaaceeeiiiaaeaaooouuyouo$o$faiounn";
  for (int c = 0; c < 256; ++c) {
    char expected = '$';
    if (c >= 'a' && c <= 'z') expected = static_cast<char>(c);
    if (c >= 128 && c <= 165) expected = folded[c - 128];
    EXPECT_EQ(FoldLetter(static_cast<char>(c)), expected) << c;
  }
}

TEST(WordCodingTest, BinGroupsAndMasks) {
  struct Case {
    std::string word;
    int bin;
  };
  const std::vector<Case> cases = {
      // Letter groups of the first character; the second character adds nothing.
      {"aa", 0x000}, {"ea", 0x000}, {"da", 0x100}, {"ta", 0x200}, {"na", 0x300},
      {"ma", 0x400}, {"ra", 0x500}, {"la", 0x600}, {"ia", 0x700}, {"ga", 0x800},
      {"ja", 0x800}, {"oa", 0x900}, {"ua", 0x900}, {"pa", 0xA00}, {"sa", 0xB00},
      {"fa", 0xC00}, {"va", 0xC00}, {"ca", 0xD00}, {"ka", 0xD00}, {"qa", 0xD00},
      {"ba", 0xE00}, {"ha", 0xF00}, {"wa", 0xF00}, {"xa", 0xF00}, {"ya", 0xF00},
      {"za", 0xF00}, {"-a", 0xF00}, {"Ta", 0xF00}, {"9a", 0xF00},
      {"\x80" "a", 0xD00},  // folds to c
      {"\x9B" "a", 0x900},  // folds to o
      {"\x9C" "a", 0xF00},  // folds to $
      {"\xA5" "a", 0x300},  // folds to n
      {"\xA6" "a", 0xF00},  // beyond the folding table
      // Mask bits of the later characters.
      {"ab", 0x01}, {"ap", 0x01}, {"ac", 0x02}, {"ag", 0x02}, {"aj", 0x02},
      {"ak", 0x02}, {"aq", 0x02}, {"ax", 0x42}, {"ad", 0x04}, {"at", 0x04},
      {"af", 0x08}, {"av", 0x08}, {"al", 0x10}, {"am", 0x20}, {"an", 0x20},
      {"as", 0x40}, {"az", 0x40}, {"ar", 0x80},
      {"aaehiouwy", 0x00}, {"aB-'0\x9C", 0x00}, {"a\x87", 0x02},
      // The first character is never part of the mask.
      {"b", 0xE00}, {"t", 0x200},
      // Lengths around the quarter rule: 11 characters from position 2, 12 from 3.
      {"abaaaaaaaaa", 0x01}, {"abaaaaaaaaaa", 0x00}, {"aabaaaaaaaaa", 0x01},
  };
  for (const Case& c : cases) EXPECT_EQ(WordBin(c.word), c.bin) << c.word;
}

TEST(WordCodingTest, BinsStayBelow4096) {
  std::mt19937 random(7);
  std::uniform_int_distribution<int> byte(1, 255);
  for (int i = 0; i < 5000; ++i) {
    std::string word;
    for (int j = 0; j <= i % 50; ++j) word += static_cast<char>(byte(random));
    const int bin = WordBin(word);
    ASSERT_GE(bin, 0);
    ASSERT_LT(bin, kBinCount);
  }
}

}  // namespace
}  // namespace dictionary

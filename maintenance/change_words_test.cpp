/*
 * Pins the two byte-wise steps that prepare an incoming word: lowering in code page 865 and the
 * removal of blanks.
 */
#include "maintenance/change_words.h"

#include <gtest/gtest.h>

namespace maintenance {
namespace {

// The two accented strings pair up by position: 0x80 must become 0x87, and 0x9D must become 0x9B.
TEST(ChangeWordsTest, LowerWordMapsPlainAndAccentedCapitals) {
  EXPECT_EQ(LowerWord("ApPLE-Z'"), "apple-z'");
  const std::string capitals = "\x80\x8E\x8F\x90\x92\x99\x9A\x9D\xA5";
  const std::string smalls = "\x87\x84\x86\x82\x91\x94\x81\x9B\xA4";
  EXPECT_EQ(LowerWord(capitals), smalls);
  // Everything else stays as it is, small accented letters included.
  for (int c = 0; c < 256; ++c) {
    if (c >= 'A' && c <= 'Z') continue;
    if (capitals.find(static_cast<char>(c)) != std::string::npos) continue;
    EXPECT_EQ(LowerChar(static_cast<char>(c)), static_cast<char>(c)) << c;
  }
}

TEST(ChangeWordsTest, StripBlanksRemovesBlanksAndControlCharactersAnywhere) {
  struct Case {
    std::string in, out;
  };
  // The explicit length 7 carries the zero byte into the string; 0x21 is the lowest character
  // shown to survive.
  const Case cases[] = {
      {"ice cream", "icecream"}, {"  word\t", "word"}, {"   ", ""}, {std::string("a\0b\x1f c\x21", 7), "abc!"},
      {"\xFF\x80", "\xFF\x80"},
  };
  for (Case c : cases) {
    StripBlanksInPlace(c.in);
    EXPECT_EQ(c.in, c.out);
  }
}

}  // namespace
}  // namespace maintenance

/*
 * Checks the text helpers on fixed inputs, chiefly at their edges: counts of zero and below, codes
 * next to the letter ranges, bytes above 127, empty texts and repeated blanks.
 */
#include "screen/text_utils.h"

#include <gtest/gtest.h>

#include <string>

namespace screen {
namespace {

TEST(TextUtils, FillString) {
  EXPECT_EQ(FillString('_', 3), "___");
  EXPECT_EQ(FillString('x', 0), "");
  EXPECT_EQ(FillString('x', -5), "");
  EXPECT_EQ(FillString('.', 80).size(), 80u);
}

TEST(TextUtils, CaseConversionsTouchOnlyTheUnaccentedLetters) {
  const std::string mixed = "Ab z-Z\x9B\x92\x86\x8F";  // ø Æ å Å stay as they are
  EXPECT_EQ(LowerCaseText(mixed), "ab z-z\x9B\x92\x86\x8F");
  EXPECT_EQ(UpperCaseText(mixed), "AB Z-Z\x9B\x92\x86\x8F");
  EXPECT_EQ(LowerCaseChar('Q'), 'q');
  // '@' and '[' are the neighbours of 'A' and 'Z', so a range that is off by one would show here.
  EXPECT_EQ(LowerCaseChar('@'), '@');
  EXPECT_EQ(LowerCaseChar('['), '[');
}

TEST(TextUtils, CapitaliseWords) {
  struct Case {
    const char* in;
    const char* out;
  };
  const Case cases[] = {
      {"JOHN SMITH", "John Smith"},
      {"john  smith", "John  Smith"},
      {" x", " X"},
      {"a.b", "A.b"},  // only a blank starts a word here
      {"", ""},
      {"1ABC", "1abc"},
  };
  for (const Case& c : cases) EXPECT_EQ(CapitaliseWords(c.in), c.out) << c.in;
}

TEST(TextUtils, StripBlanksDropsEveryCodeUpTo32) {
  EXPECT_EQ(StripBlanks(" wo\trd \r\n"), "word");
  // The explicit length keeps the zero byte, where a plain literal would end the text at "a".
  EXPECT_EQ(StripBlanks(std::string("a\0b", 3)), "ab");
  // Both bytes are negative in a signed char, yet count as codes above 32.
  EXPECT_EQ(StripBlanks("\x91\xFF"), "\x91\xFF");
  EXPECT_EQ(StripBlanks("   "), "");
}

}  // namespace
}  // namespace screen

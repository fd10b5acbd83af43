/*
 * Checks that GnuPlace reaches the same line and column whether a text comes whole or in pieces,
 * and that CharacterWidth gives the widths those columns rest on. The first test runs a table both
 * ways, the second follows one object through characters cut between calls, and the last looks at
 * widths alone.
 */
#include "spelling/gnu_place.h"

#include <gtest/gtest.h>

#include <string>

#include "spelling/character_width.h"

namespace dictionary_tool {
namespace {

using dictionary_change::Encoding;

struct PlaceCase {
  const char* name;
  std::string before;  // the text before the place
  Encoding encoding;
  // The place just after `before`, where the next character would stand, both counted from 1.
  std::uint64_t line, column;
};

TEST(GnuPlaceTest, CountsLinesAndScreenColumnsUpToThePlace) {
  // In the row with a wide character before a tab, six letters and two columns make 8, the tab
  // goes on to 16, and the place is column 17.
  const PlaceCase cases[] = {
      {"start of the text", "", Encoding::kUtf8, 1, 1},
      {"start of a line", "abc\n", Encoding::kUtf8, 2, 1},
      {"after blank lines", "a\n\n\n", Encoding::kUtf8, 4, 1},
      {"plain letters", "ab ", Encoding::kUtf8, 1, 4},
      {"tab at the line's start", "\t", Encoding::kUtf8, 1, 9},
      {"tab after one column", "a\t", Encoding::kUtf8, 1, 9},
      {"tab after seven columns", "abcdefg\t", Encoding::kUtf8, 1, 9},
      {"tab after eight columns", "abcdefgh\t", Encoding::kUtf8, 1, 17},
      {"two tabs", "\t\t", Encoding::kUtf8, 1, 17},
      {"a tab counted on the new line", "abcde\nab\t", Encoding::kUtf8, 2, 9},
      {"\xC3\xB8 (two bytes) one column", "\xC3\xB8 ", Encoding::kUtf8, 1, 3},
      {"\xC3\xB8 before a tab", "\xC3\xB8\t", Encoding::kUtf8, 1, 9},
      {"a wide CJK character two columns", "\xE6\x97\xA5 ", Encoding::kUtf8, 1, 4},
      {"a fullwidth letter two columns", "\xEF\xBC\xA1", Encoding::kUtf8, 1, 3},
      {"a wide character before a tab", "abcdef\xE6\x97\xA5\t", Encoding::kUtf8, 1, 17},
      {"a combining mark none", "e\xCC\x81 ", Encoding::kUtf8, 1, 3},
      {"a zero-width space none", "a\xE2\x80\x8B", Encoding::kUtf8, 1, 2},
      {"a byte-order mark none", "\xEF\xBB\xBF", Encoding::kUtf8, 1, 1},
      {"a control character as ^A", "\x01", Encoding::kUtf8, 1, 3},
      {"bytes that are no UTF-8 one column each", "\xFF\xC3 ", Encoding::kUtf8, 1, 4},
      {"Latin-1: one byte a column", "bl\xF8 ", Encoding::kLatin1, 1, 5},
      {"code page 865: one byte a column", "\x9B\t", Encoding::kCodePage865, 1, 9},
      {"Windows-1252 on a new line", "x\n\x92", Encoding::kWindows1252, 2, 2},
  };
  for (const PlaceCase& c : cases) {
    GnuPlace whole;
    whole.Pass(c.before, c.encoding);
    EXPECT_EQ(whole.Line(), c.line) << c.name;
    EXPECT_EQ(whole.Column(), c.column) << c.name;
    // Byte by byte, a character cut anywhere: the same place.
    GnuPlace by_bytes;
    // The view points at the loop's own variable, which is gone after the step, so this also needs
    // Pass to copy the bytes it holds back.
    for (const char b : c.before) by_bytes.Pass(std::string_view(&b, 1), c.encoding);
    EXPECT_EQ(by_bytes.Line(), c.line) << c.name << " byte by byte";
    EXPECT_EQ(by_bytes.Column(), c.column) << c.name << " byte by byte";
  }
}

TEST(GnuPlaceTest, ACharacterCutAtTheEndCountsWhenItsRestComes) {
  GnuPlace place;
  // The last byte starts a three-byte character and is held back, so only the two letters count.
  place.Pass("ab\xE6", Encoding::kUtf8);
  EXPECT_EQ(place.Column(), 3u);
  place.Pass("\x97", Encoding::kUtf8);
  EXPECT_EQ(place.Column(), 3u);
  // The held character is now whole and wide: 2 + 2 + 1 for the x makes 5 columns, so the place is
  // column 6.
  place.Pass("\xA5x", Encoding::kUtf8);
  EXPECT_EQ(place.Column(), 6u);
  // A cut start that the next bytes do not go on: one column, then theirs.
  place.Pass("\xC3", Encoding::kUtf8);
  // The held byte counts one, making 6 columns, and the tab goes on to 8.
  place.Pass("\t", Encoding::kUtf8);
  EXPECT_EQ(place.Column(), 9u);
  // Only continuation bytes complete it: a start that breaks off before a
  // whole character after it counts one column a byte, then that character.
  GnuPlace broken;
  broken.Pass("\xE2", Encoding::kUtf8);
  // The held start wants two more bytes and gets one, so those two count a column each and the
  // two-byte letter after them a third.
  broken.Pass("\x82\xC3\xB8", Encoding::kUtf8);
  EXPECT_EQ(broken.Column(), 4u);
}

// The two Hangul letters differ on purpose: the leading consonant U+1100 takes two columns and the
// vowel U+1161 none, so a syllable spelled with both is as wide as the single character U+AC00.
TEST(CharacterWidthTest, WideNarrowAndNone) {
  const struct {
    char32_t c;
    int width;
  } cases[] = {{U'a', 1},      {U'\u00F8', 1}, {U'\u00AD', 1},  {U'\u0301', 0}, {U'\u20DD', 0},
               {U'\u200D', 0}, {U'\u1161', 0}, {U'\u1100', 2},  {U'\u65E5', 2}, {U'\uAC00', 2},
               {U'\uFF21', 2}, {U'\uFF61', 1}, {U'\U0001F600', 2}, {U'\U00020000', 2}, {U'\u2019', 1}};
  // The cast makes a failure print the code point as a number, 769 for U+0301.
  for (const auto& c : cases) EXPECT_EQ(CharacterWidth(c.c), c.width) << static_cast<unsigned>(c.c);
}

}  // namespace
}  // namespace dictionary_tool

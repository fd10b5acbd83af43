/*
 * Checks how a document splits into lines, turns positions into byte offsets and back, and reports
 * the lines an edit touched. Each test builds its own documents from literal text, so none depends
 * on another. Where a table of cases is used, a failure prints the case's character or expected
 * lines to tell which one it was.
 */
#include "lsp/text_document.h"

#include <gtest/gtest.h>

#include <string>

namespace lsp {
namespace {

// The bar after each line makes an empty last line visible: "end\n" gives "end||", two lines.
std::string Lines(const TextDocument& d) {
  std::string out;
  for (std::size_t i = 0; i < d.LineCount(); ++i) out.append(d.Line(i)).append("|");
  return out;
}

TEST(TextDocument, LinesEndInAnyOfTheProtocolsLineEnds) {
  const TextDocument d("one\ntwo\r\nthree\rfour");
  EXPECT_EQ(Lines(d), "one|two|three|four|");
  EXPECT_EQ(Lines(TextDocument("")), "|");
  EXPECT_EQ(Lines(TextDocument("end\n")), "end||");
}

TEST(TextDocument, PositionsCountUtf16UnitsOrBytes) {
  // "ø" is one UTF-16 unit in two bytes, "😀" two units in four bytes.
  const TextDocument d("a\nxø😀y\n");
  struct Case {
    std::uint32_t character;
    PositionUnits units;
    std::size_t offset;
  } cases[] = {
      {0, PositionUnits::kUtf16, 2}, {2, PositionUnits::kUtf16, 5},  {4, PositionUnits::kUtf16, 9},
      {5, PositionUnits::kUtf16, 10}, {99, PositionUnits::kUtf16, 10},  // past the end: the line's end
      {3, PositionUnits::kUtf16, 5},                                   // inside the pair: before it
      {3, PositionUnits::kUtf8, 5},  {4, PositionUnits::kUtf8, 5},   // inside a character: before it
      {9, PositionUnits::kUtf8, 10},
  };
  for (const Case& c : cases) EXPECT_EQ(d.OffsetOf({1, c.character}, c.units), c.offset) << c.character;
  EXPECT_EQ(d.OffsetOf({7, 0}, PositionUnits::kUtf16), d.Text().size());
  EXPECT_EQ(d.CharacterOf(1, 7, PositionUnits::kUtf16), 4u);
  EXPECT_EQ(d.CharacterOf(1, 8, PositionUnits::kUtf16), 5u);
  EXPECT_EQ(d.CharacterOf(1, 7, PositionUnits::kUtf8), 7u);
}

TEST(TextDocument, EditsChangeTheTextAndTellWhichLinesTheyTouched) {
  struct Case {
    Range range;
    std::string text;
    std::string lines;
    ChangedLines changed;
  } cases[] = {
      {{{1, 1}, {1, 2}}, "X", "zero|oXe|two|three|", {0, 2, 2}},
      {{{1, 3}, {2, 0}}, "", "zero|onetwo|three|", {0, 3, 2}},
      {{{0, 4}, {0, 4}}, "\nnew", "zero|new|one|two|three|", {0, 1, 2}},
      {{{3, 5}, {3, 5}}, "!\n", "zero|one|two|three!||", {2, 4, 5}},
      {{{2, 0}, {0, 0}}, "", "two|three|", {0, 3, 1}},  // a range given end first
  };
  for (const Case& c : cases) {
    TextDocument d("zero\none\ntwo\nthree");
    const ChangedLines changed = d.Apply(c.range, c.text, PositionUnits::kUtf16);
    EXPECT_EQ(Lines(d), c.lines);
    EXPECT_EQ(changed.first, c.changed.first) << c.lines;
    EXPECT_EQ(changed.old_end, c.changed.old_end) << c.lines;
    EXPECT_EQ(changed.new_end, c.changed.new_end) << c.lines;
  }
  TextDocument whole("a\nb");
  const ChangedLines all = whole.Apply(std::nullopt, "x\ny\nz", PositionUnits::kUtf16);
  EXPECT_EQ(Lines(whole), "x|y|z|");
  EXPECT_EQ(all.old_end, 2u);
  EXPECT_EQ(all.new_end, 3u);
}

// The text goes from "a\r\nb" to "a\rb", then to "a\r\rb": two carriage returns end two lines,
// while "\r\n" ends one.
TEST(TextDocument, AnEditThatJoinsACarriageReturnAndALineFeedMakesOneLineEnd) {
  TextDocument d("a\r\nb");
  d.Apply(Range{{0, 1}, {1, 0}}, "\r", PositionUnits::kUtf16);
  EXPECT_EQ(Lines(d), "a|b|");
  d.Apply(Range{{0, 1}, {0, 1}}, "\r", PositionUnits::kUtf16);
  EXPECT_EQ(Lines(d), "a||b|");
}

}  // namespace
}  // namespace lsp

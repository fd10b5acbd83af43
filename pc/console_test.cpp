/*
 * Checks the console's cursor, wrapping, scrolling, windows and settings against the cells left in
 * video memory and the BIOS cursor. The Console cases run twice, once with direct output and once
 * through the BIOS calls, and both must meet the same expectations. Console state is shared by the
 * whole process, so each test resets the machine first; a case that resets it again must also
 * choose its output path again. The random test near the end compares the two paths with each
 * other instead of with fixed text.
 */
#include "pc/console.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "pc/testing/fake_host.h"
#include "pc/video_bios.h"
#include "pc/video_memory.h"

namespace pc::console {
namespace {

using pc::testing::ResetMachine;
using pc::testing::ScreenRow;

// The parameter is the direct-output setting: true writes to video memory, false goes through the
// BIOS.
class Console : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    ResetMachine();
    SetDirectOutput(GetParam());
  }
};

TEST_P(Console, StartsAtTheTopLeftInGreyOnBlack) {
  EXPECT_EQ(TextAttr(), 0x07);
  EXPECT_EQ(WhereX(), 1);
  EXPECT_EQ(WhereY(), 1);
  const Rect r = Window();
  EXPECT_EQ(r.left, 1);
  EXPECT_EQ(r.top, 1);
  EXPECT_EQ(r.right, 80);
  EXPECT_EQ(r.bottom, 25);
}

// Only written cells take the new attribute, so column 6 keeps 0x07. The console counts columns
// from 1 and the BIOS from 0, hence 6 and 5 for the same cursor.
TEST_P(Console, WriteUsesTheCurrentAttributeAndMovesTheBiosCursor) {
  SetTextAttr(0x1E);
  Write("Hello");
  EXPECT_EQ(ScreenRow(1), "Hello");
  EXPECT_EQ(Video().Attribute(1, 1), 0x1E);
  EXPECT_EQ(Video().Attribute(5, 1), 0x1E);
  EXPECT_EQ(Video().Attribute(6, 1), 0x07);
  EXPECT_EQ(WhereX(), 6);
  EXPECT_EQ(bios::CursorColumn(), 5);
  EXPECT_EQ(bios::CursorRow(), 0);
}

// With direct output the 85 characters go out as a run of 79, a single cell that wraps, and a run
// of 5, which leaves the cursor at column 6.
TEST_P(Console, WrapsAtTheRightEdge) {
  const std::string text(85, 'a');
  Write(text);
  EXPECT_EQ(ScreenRow(1), std::string(80, 'a'));
  EXPECT_EQ(ScreenRow(2), "aaaaa");
  EXPECT_EQ(WhereX(), 6);
  EXPECT_EQ(WhereY(), 2);
}

TEST_P(Console, ControlCharacters) {
  struct Case {
    const char* text;
    const char* row1;
    const char* row2;
    int x, y;
  };
  // Moving left erases nothing: after "abc\b" the c is still shown and the cursor stands on it, so
  // a following X replaces it.
  const Case cases[] = {
      {"abc\b", "abc", "", 3, 1},
      {"abc\bX", "abX", "", 4, 1},
      {"\b\bZ", "Z", "", 2, 1},          // not past the left edge
      {"abc\rX", "Xbc", "", 2, 1},
      {"abc\nX", "abc", "   X", 5, 2},  // 10 goes down, not to the left edge
      {"ab\r\ncd", "ab", "cd", 3, 2},
  };
  for (const Case& c : cases) {
    // Each case needs a blank screen and the cursor at the top left, not what the case before it
    // left behind.
    ResetMachine();
    SetDirectOutput(GetParam());
    Write(c.text);
    EXPECT_EQ(ScreenRow(1), c.row1) << c.text;
    EXPECT_EQ(ScreenRow(2), c.row2) << c.text;
    EXPECT_EQ(WhereX(), c.x) << c.text;
    EXPECT_EQ(WhereY(), c.y) << c.text;
  }
}

TEST_P(Console, BellBeepsAndWritesNothing) {
  auto& host = ResetMachine();
  SetDirectOutput(GetParam());
  // The bell splits the text into two runs but takes no cell, so b lands right beside a.
  Write("a\ab");
  EXPECT_EQ(host.Beeps(), 1);
  EXPECT_EQ(ScreenRow(1), "ab");
  Beep();
  EXPECT_EQ(host.Beeps(), 2);
}

// Rows 1 to 25 hold A to Y, so one scroll puts B on top and Y in row 24. Moved rows keep their
// attributes and only the blanked row takes 0x4F. The cursor stays in column 2, since 10 does not
// return to the left edge.
TEST_P(Console, GoingDownPastTheBottomScrollsInTheCurrentAttribute) {
  for (int row = 1; row <= 25; ++row) {
    GoTo(1, row);
    Write(std::string(1, static_cast<char>('A' + row - 1)));
  }
  SetTextAttr(0x4F);
  Write("\n");
  EXPECT_EQ(ScreenRow(1), "B");
  EXPECT_EQ(ScreenRow(24), "Y");
  EXPECT_EQ(ScreenRow(25), "");
  EXPECT_EQ(Video().Attribute(1, 25), 0x4F);
  EXPECT_EQ(Video().Attribute(80, 25), 0x4F);
  EXPECT_EQ(Video().Attribute(1, 24), 0x07);
  EXPECT_EQ(WhereY(), 25);
  EXPECT_EQ(WhereX(), 2);
}

// At column 80 no run can start, so the cell is written alone. The column becomes 81, past the
// edge, and the scroll carries the Z up to row 24.
TEST_P(Console, WritingTheBottomRightCellScrollsAtOnce) {
  GoTo(80, 25);
  Write("Z");
  EXPECT_EQ(ScreenRow(24), std::string(79, ' ') + "Z");
  EXPECT_EQ(ScreenRow(25), "");
  EXPECT_EQ(WhereX(), 1);
  EXPECT_EQ(WhereY(), 25);
}

TEST_P(Console, WindowConfinesWrapScrollAndClear) {
  // The dots mark every cell, so a write or scroll that strays outside the window shows up as a
  // missing dot.
  Video().Fill('.', 0x07);
  SetWindow(11, 6, 20, 8);
  EXPECT_EQ(WhereX(), 1);
  EXPECT_EQ(WhereY(), 1);
  EXPECT_EQ(bios::CursorColumn(), 10);
  EXPECT_EQ(bios::CursorRow(), 5);
  SetTextAttr(0x1A);
  Clear();
  EXPECT_EQ(ScreenRow(6), ".........." + std::string(10, ' ') + std::string(60, '.'));
  EXPECT_EQ(Video().Attribute(11, 6), 0x1A);
  EXPECT_EQ(Video().Character(10, 6), '.');
  EXPECT_EQ(Video().Character(21, 8), '.');
  EXPECT_EQ(Video().Character(11, 9), '.');
  // 12 characters: ten in the first row, two wrapped into the next.
  Write("0123456789ab");
  EXPECT_EQ(Video().Character(20, 6), '9');
  EXPECT_EQ(Video().Character(11, 7), 'a');
  EXPECT_EQ(Video().Character(21, 6), '.');
  // The text stands in the window's second row. The first line end goes down to row 8 and the
  // second scrolls, which moves "ab" from row 7 to row 6 before "last" is written in row 8.
  Write("\r\n\r\nlast");
  // Row 6 scrolled out; the rows around the window are untouched.
  EXPECT_EQ(Video().Character(11, 6), 'a');
  EXPECT_EQ(Video().Character(11, 8), 'l');
  EXPECT_EQ(Video().Character(11, 5), '.');
  EXPECT_EQ(Video().Character(11, 9), '.');
  EXPECT_EQ(Video().Character(10, 7), '.');
  EXPECT_EQ(WhereX(), 5);
  EXPECT_EQ(WhereY(), 3);
}

// The window is 39 columns by 8 rows, so column 40 and row 9 are the first positions outside. The
// INT_MAX cases would overflow if the window's offset were added before the range check.
TEST_P(Console, WindowRelativeGoToAndOutsidePositionsIgnored) {
  SetWindow(2, 3, 40, 10);
  GoTo(1, 1);
  Write("x");
  EXPECT_EQ(Video().Character(2, 3), 'x');
  GoTo(5, 4);
  EXPECT_EQ(WhereX(), 5);
  EXPECT_EQ(WhereY(), 4);
  struct Pos {
    int column, row;
  };
  for (const Pos p : {Pos{0, 1}, Pos{1, 0}, Pos{40, 1}, Pos{1, 9}, Pos{-1, -1}, Pos{200, 3},
                     Pos{INT_MAX, 1}, Pos{1, INT_MAX}, Pos{INT_MIN, INT_MIN}}) {
    GoTo(p.column, p.row);
    EXPECT_EQ(WhereX(), 5) << p.column << "," << p.row;
    EXPECT_EQ(WhereY(), 4) << p.column << "," << p.row;
  }
  // The last cell of the window is column 40, row 10 of the screen, which the BIOS counts as 39
  // and 9.
  GoTo(39, 8);
  EXPECT_EQ(bios::CursorColumn(), 39);
  EXPECT_EQ(bios::CursorRow(), 9);
}

// A refused rectangle must leave the cursor alone as well as the window, so the call has to return
// before it moves anything.
TEST_P(Console, ImpossibleWindowsAreIgnored) {
  SetWindow(5, 5, 30, 20);
  GoTo(3, 3);
  struct Case {
    int left, top, right, bottom;
  };
  for (const Case c : {Case{0, 1, 80, 25}, Case{1, 0, 80, 25}, Case{1, 1, 81, 25}, Case{1, 1, 80, 26},
                       Case{30, 1, 29, 25}, Case{1, 10, 80, 9}, Case{-3, -3, -1, -1}}) {
    SetWindow(c.left, c.top, c.right, c.bottom);
    const Rect r = Window();
    EXPECT_EQ(r.left, 5);
    EXPECT_EQ(r.top, 5);
    EXPECT_EQ(r.right, 30);
    EXPECT_EQ(r.bottom, 20);
    EXPECT_EQ(WhereX(), 3);
    EXPECT_EQ(WhereY(), 3);
  }
  SetWindow(7, 7, 7, 7);  // one cell is possible
  EXPECT_EQ(Window().left, 7);
  EXPECT_EQ(Window().bottom, 7);
}

// Each character passes the right edge at once and scrolls, and scrolling a one-row window just
// blanks it, so none of the three stays visible.
TEST_P(Console, OneCellWindowScrollsEveryCharacter) {
  SetWindow(10, 10, 10, 10);
  Write("abc");
  EXPECT_EQ(Video().Character(10, 10), ' ');
  EXPECT_EQ(Video().Character(10, 9), ' ');
  EXPECT_EQ(Video().Character(11, 10), ' ');
  EXPECT_EQ(WhereX(), 1);
  EXPECT_EQ(WhereY(), 1);
}

TEST_P(Console, WriteLineEndsTheLine) {
  WriteLine("one");
  WriteLine();
  Write("three");
  EXPECT_EQ(ScreenRow(1), "one");
  EXPECT_EQ(ScreenRow(2), "");
  EXPECT_EQ(ScreenRow(3), "three");
}

// Write takes its start from the BIOS cursor on each call and keeps no position of its own. Row 4,
// column 9 counted from 0 is the cell at column 10, row 5.
TEST_P(Console, WriteGoesOnFromWhereTheBiosCursorWasMoved) {
  bios::SetCursorPosition(4, 9);
  Write("q");
  EXPECT_EQ(Video().Character(10, 5), 'q');
  EXPECT_EQ(WhereX(), 11);
}

// The stored window still ends at row 50 after the mode set; it is cut to the screen's rows each
// time it is used. The line feed in row 25 must therefore scroll, not go on to row 26.
TEST_P(Console, WindowShrinksWithTheScreen) {
  ResetMachine({3, Adapter::kVga, 50});
  SetDirectOutput(GetParam());
  EXPECT_EQ(Window().bottom, 50);
  bios::SetMode(3);
  EXPECT_EQ(Window().bottom, 25);
  GoTo(1, 25);
  Write("\n");
  EXPECT_EQ(WhereY(), 25);
}

INSTANTIATE_TEST_SUITE_P(DirectAndBios, Console, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return info.param ? "Direct" : "Bios";
                         });

// Reset masks the attribute of the top-left cell with 0x7F, so 0x9E becomes 0x1E.
TEST(ConsoleStart, AttributeComesFromTheCellUnderTheCursorWithoutBlink) {
  ResetMachine();
  Video().Put(1, 1, ' ', 0x9E);
  Reset();
  EXPECT_EQ(TextAttr(), 0x1E);
}

TEST(ConsoleFlags, KeepTheirSettings) {
  ResetMachine();
  EXPECT_TRUE(DirectOutput());
  EXPECT_FALSE(SnowChecking());
  SetDirectOutput(false);
  SetSnowChecking(true);
  SetBreakChecking(false);
  EXPECT_FALSE(DirectOutput());
  EXPECT_TRUE(SnowChecking());
  EXPECT_FALSE(BreakChecking());
  Reset();
  EXPECT_TRUE(DirectOutput());
  EXPECT_FALSE(SnowChecking());
  EXPECT_TRUE(BreakChecking());
}

TEST(ConsoleFlush, DrawsNow) {
  auto& host = ResetMachine();
  // Compared as a difference, so that drawing done during the reset does not count.
  const int before = host.Presents();
  Flush();
  EXPECT_EQ(host.Presents(), before + 1);
}


// Direct output writes runs of characters in one step; the BIOS output goes
// cell by cell. Both must leave the same screen and cursor for any text.
TEST(ConsoleRuns, DirectOutputLeavesWhatCellByCellOutputLeaves) {
  // The fixed seed gives the same rounds on every run, so a round number in a failure can be
  // reproduced.
  std::mt19937 random(865);
  // The zero byte is added on its own because a string built from a literal stops at the first
  // zero.
  const std::string alphabet = std::string("abcXYZ \x86\xB0\x01\x1A") + '\0' + "\r\n\b\a";
  for (int round = 0; round < 300; ++round) {
    const int left = 1 + static_cast<int>(random() % 40), top = 1 + static_cast<int>(random() % 12);
    // Keeps the window on the screen: with left at 40 the remainder is 0 to 40, so right lies
    // between 40 and 80. The bottom row is kept within 25 in the same way.
    const int right = left + static_cast<int>(random() % static_cast<unsigned>(81 - left));
    const int bottom = top + static_cast<int>(random() % static_cast<unsigned>(26 - top));
    const int column = 1 + static_cast<int>(random() % static_cast<unsigned>(right - left + 1));
    const int row = 1 + static_cast<int>(random() % static_cast<unsigned>(bottom - top + 1));
    std::vector<std::string> texts(1 + random() % 4);
    for (std::string& text : texts)
      for (std::size_t n = random() % 200; n > 0; --n) text += alphabet[random() % alphabet.size()];
    const auto attribute = static_cast<std::uint8_t>(random() % 256);
    std::vector<std::uint8_t> screens[2];
    int cursor[2][2] = {};
    for (const bool direct : {false, true}) {
      ResetMachine();
      SetDirectOutput(direct);
      SetTextAttr(attribute);
      SetWindow(left, top, right, bottom);
      GoTo(column, row);
      for (const std::string& text : texts) Write(text);
      // A copy is needed, because the second pass resets the machine before the two screens are
      // compared.
      screens[direct].assign(Video().Data(), Video().Data() + Video().Size());
      cursor[direct][0] = WhereX();
      cursor[direct][1] = WhereY();
    }
    ASSERT_EQ(screens[0], screens[1]) << "round " << round;
    ASSERT_EQ(cursor[0][0], cursor[1][0]) << "round " << round;
    ASSERT_EQ(cursor[0][1], cursor[1][1]) << "round " << round;
  }
}

}  // namespace
}  // namespace pc::console

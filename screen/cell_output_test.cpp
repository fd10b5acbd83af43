/*
 * Checks that cells written directly into video memory and cells written through the BIOS end up
 * the same. The parameterised tests run once per method, write through the screen functions and
 * then inspect the resulting cells, attributes and console cursor. The installer tests choose
 * their method by start-up switches instead. The console and video memory are shared by the whole
 * process, so each test resets them before initialising a screen.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pc/console.h"
#include "pc/video_bios.h"
#include "pc/video_memory.h"
#include "screen/cell_output.h"
#include "screen/display_state.h"
#include "screen/installer_screen.h"
#include "screen/screen_test_support.h"

namespace screen {
namespace {

using testing::Cells;
using testing::ResetAll;

class CellOutput : public ::testing::TestWithParam<bool> {
 protected:
  // The parameter is applied last because InitScreen itself turns direct output off when /G is
  // given.
  void SetUp() override {
    ResetAll();
    InitScreen();
    pc::console::SetDirectOutput(GetParam());
  }
};

TEST_P(CellOutput, LongTextGoesOnInTheNextRow) {
  std::string text;
  // The letters repeat every 26, so the 81st is C rather than A, and a tail that restarted the
  // text in row 2 would be noticed.
  for (int i = 0; i < 85; ++i) text.push_back(static_cast<char>('A' + i % 26));
  pc::console::SetTextAttr(0x1E);
  WriteText(1, 1, text);
  EXPECT_EQ(Cells(1, 1, 80), text.substr(0, 80));
  EXPECT_EQ(Cells(1, 2, 6), text.substr(80) + " ");
  EXPECT_EQ(pc::Video().Attribute(80, 1), 0x1E);
  EXPECT_EQ(pc::Video().Attribute(5, 2), 0x1E);
  EXPECT_EQ(pc::Video().Attribute(6, 2), 0x07);
}

TEST_P(CellOutput, PositionsAreInsideTheConsoleWindow) {
  pc::console::SetWindow(2, 3, 40, 10);
  WriteText(1, 1, "xy");
  EXPECT_EQ(Cells(1, 3, 4), " xy ");
  // The window starts at (2, 3), so (3, 2) becomes column 3 + 2 - 1 = 4 and row 2 + 3 - 1 = 4.
  WritePadded(3, 2, "abcdef", 4);
  EXPECT_EQ(Cells(4, 4, 5), "abcd ");
  WriteText(5, 5, "12345");
  WritePadded(5, 5, "z", 3);
  // The padding blanks overwrite 2 and 3, while 4 and 5 lie past the width and survive.
  EXPECT_EQ(Cells(6, 7, 5), "z  45");
}

TEST_P(CellOutput, EmptyTextAndZeroWidthWriteNothing) {
  WriteText(1, 1, "abc");
  WriteText(1, 1, "");
  WritePadded(1, 1, "xyz", 0);
  // A negative width has to become 0 before it is used as a length; converted to unsigned it would
  // be huge and let the whole text through.
  WritePadded(1, 1, "xyz", -4);
  EXPECT_EQ(Cells(1, 1, 3), "abc");
}

TEST_P(CellOutput, SnowCheckingWritesTheSameCells) {
  // Each cell now waits on the status port, so this test would never end if the port reported no
  // retrace at all.
  pc::console::SetSnowChecking(true);
  WriteText(79, 1, "abc");
  EXPECT_EQ(Cells(79, 1, 2), "ab");
  EXPECT_EQ(Cells(1, 2, 1), "c");
}

TEST_P(CellOutput, SavedRegionComesBackUnderEitherMethod) {
  pc::console::SetTextAttr(0x2C);
  WriteText(10, 5, "one");
  pc::console::SetTextAttr(0x4F);
  WriteText(10, 6, "two");
  std::vector<std::uint8_t> saved(12);  // 3 x 2 cells
  SaveRegion(10, 5, 3, 2, saved.data());
  EXPECT_EQ(saved[0], 'o');
  EXPECT_EQ(saved[1], 0x2C);
  // A row of three cells takes 6 bytes, so the second row's first character is at index 6.
  EXPECT_EQ(saved[6], 't');
  EXPECT_EQ(saved[7], 0x4F);

  pc::console::SetTextAttr(0x07);
  WriteText(10, 5, "xxx");
  WriteText(10, 6, "yyy");
  // Restoring by the other method proves that both share one buffer layout, character before
  // attribute.
  pc::console::SetDirectOutput(!GetParam());
  pc::console::SetSnowChecking(true);
  RestoreRegion(10, 5, 3, 2, saved.data());
  EXPECT_EQ(Cells(10, 5, 3), "one");
  EXPECT_EQ(Cells(10, 6, 3), "two");
  EXPECT_EQ(pc::Video().Attribute(12, 5), 0x2C);
  EXPECT_EQ(pc::Video().Attribute(10, 6), 0x4F);
  EXPECT_EQ(Cells(13, 5, 1), " ");
}

TEST_P(CellOutput, TextAttrGoesThroughTheConsole) {
  pc::console::SetWindow(11, 6, 30, 12);
  pc::console::SetTextAttr(0x1A);
  WriteTextAttr(2, 3, "label", 0x4E);
  EXPECT_EQ(Cells(12, 8, 5), "label");
  EXPECT_EQ(pc::Video().Attribute(12, 8), 0x4E);
  EXPECT_EQ(pc::console::TextAttr(), 0x1A);
  // Outside the window the go-to is ignored: the text lands at the cursor.
  WriteTextAttr(40, 1, "here", 0x70);
  // The five letters of "label" started in column 12 and left the cursor in column 17.
  EXPECT_EQ(Cells(17, 8, 4), "here");
  EXPECT_EQ(pc::Video().Attribute(17, 8), 0x70);
}

TEST_P(CellOutput, CellsLeaveTheConsolesCursorWhereItWas) {
  pc::console::GoTo(7, 4);
  WriteText(78, 10, "across the edge");
  WritePadded(1, 12, "ab", 5);
  std::vector<std::uint8_t> saved(12);  // 3 x 2 cells
  SaveRegion(20, 15, 3, 2, saved.data());
  RestoreRegion(30, 18, 3, 2, saved.data());
  // After the last cell the BIOS path steps its own position on to row 26, which must neither move
  // the console's cursor nor write anything.
  PutCells(80, 25, "z", 0x07);
  EXPECT_EQ(pc::console::WhereX(), 7);
  EXPECT_EQ(pc::console::WhereY(), 4);
  pc::console::Write("here");
  EXPECT_EQ(Cells(7, 4, 4), "here");
}

INSTANTIATE_TEST_SUITE_P(DirectAndBios, CellOutput, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           // The returned word becomes the suffix of each test's name, so a
                           // failure shows which method it belongs to.
                           return info.param ? "Direct" : "Bios";
                         });

TEST(InstallerOutput, WriteAtIsWholeScreenInTheGivenAttribute) {
  for (bool direct : {true, false}) {
    SCOPED_TRACE(direct ? "direct" : "BIOS");
    ResetAll({3, pc::Adapter::kPlain, 25}, direct ? std::vector<std::string>{} : std::vector<std::string>{"/G"});
    InitInstallerScreen();
    pc::console::SetWindow(5, 5, 20, 20);  // never narrowed by the installer; still ignored
    // Here the row comes before the column, the reverse of WriteText; three letters fit in columns
    // 78 to 80 and four go on in row 4.
    WriteAt("Reading", 3, 78, Colours().heading);
    EXPECT_EQ(Cells(78, 3, 3), "Rea");
    EXPECT_EQ(Cells(1, 4, 4), "ding");
    EXPECT_EQ(pc::Video().Attribute(1, 4), 0x0E);
  }
}

TEST(InstallerOutput, ConsoleTextGoesOnWhereItWasNotBehindTheCells) {
  const std::vector<std::string> runs[] = {{}, {"/G"}, {"/Q"}};
  for (const std::vector<std::string>& switches : runs) {
    SCOPED_TRACE(switches.empty() ? "direct" : switches.front());
    ResetAll({3, pc::Adapter::kPlain, 25}, switches);
    InitInstallerScreen();
    WriteAt("Q", 1, 80, Colours().heading);
    pc::console::Write("QV.EXE");
    // Had the cursor stayed at the cell just written, this text would start in column 80 instead
    // of column 1.
    EXPECT_EQ(Cells(1, 1, 6), "QV.EXE");
    EXPECT_EQ(Cells(80, 1, 1), "Q");
    EXPECT_EQ(Cells(1, 2, 1), " ");
  }
}

TEST(InstallerOutput, ClearScreenUsesTheStartAttribute) {
  ResetAll();
  // Set before the installer starts, so that this becomes the attribute ClearScreen returns to.
  pc::console::SetTextAttr(0x17);
  InitInstallerScreen();
  SetTextAttr(0xCE);
  // Bit 7 is dropped: 0xCE & 0x7F = 0x4E.
  EXPECT_EQ(pc::console::TextAttr(), 0x4E);  // no blinking
  pc::console::Write("x");
  ClearScreen();
  EXPECT_EQ(pc::console::TextAttr(), 0x17);
  EXPECT_EQ(Cells(1, 1, 1), " ");
  EXPECT_EQ(pc::Video().Attribute(40, 25), 0x17);
}

TEST(InstallerOutput, BeepAlwaysSounds) {
  auto& host = ResetAll();
  InitInstallerScreen();
  Beep();
  Beep();
  EXPECT_EQ(host.Beeps(), 2);
}

}  // namespace
}  // namespace screen

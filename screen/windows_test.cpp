/*
 * Runs the window stack and compares the resulting video memory, console window and cursor with
 * values worked out by hand. Most tests start a fresh screen, open windows and read the cells
 * back, since the table, the current window and the attribute are shared state that would
 * otherwise carry over. The saving tests run twice, with direct output and with the /G switch.
 * Where the program would end, a ProgramEnded exception arrives instead, so the exit code and the
 * message on the screen can still be checked.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pc/console.h"
#include "pc/memory.h"
#include "pc/video_memory.h"
#include "screen/cell_output.h"
#include "screen/screen_test_support.h"
#include "screen/windows.h"

namespace screen {
namespace {

using testing::Cells;
using testing::ProgramEnded;
using testing::ResetAll;
using testing::StartMaintenanceScreen;

constexpr char kTitle59[] = "QV Main Dictionary Maintenance Program - Version 3.0 (1991)";

// Takes ints because the frame codes lie above 0x7F and would not fit a signed char without the
// cast.
std::string Chars(std::initializer_list<int> codes) {
  std::string s;
  for (int c : codes) s.push_back(static_cast<char>(c));
  return s;
}

std::string Repeat(int code, int n) { return std::string(static_cast<std::size_t>(n), static_cast<char>(code)); }

TEST(Windows, StartUpRecordsAndAttribute) {
  ResetAll();
  // An attribute other than the normal one, so that the 0x1A seen later can only have been set by
  // InitWindows.
  pc::console::SetTextAttr(0x13);
  InitScreen();
  const std::uint8_t before = pc::console::TextAttr();
  InitWindows();
  EXPECT_EQ(WindowCount(), 1);
  EXPECT_EQ(CurrentWindow(), 1);
  EXPECT_NE(before, 0x1A);
  EXPECT_EQ(pc::console::TextAttr(), 0x1A);
  EXPECT_EQ(WindowAttrs().highlight, 0x1E);
  EXPECT_EQ(WindowAttrs().reverse, 0x7B);
  EXPECT_EQ(WindowAttrs().reverse_highlight, 0x4E);
}

TEST(Windows, MonochromeAttributeSet) {
  // The two ways to the monochrome set are tried apart: mode 7 without a switch, then /B in the
  // default mode.
  for (const bool by_mode : {true, false}) {
    SCOPED_TRACE(by_mode ? "mode 7" : "switch /B");
    if (by_mode) {
      StartMaintenanceScreen({7, pc::Adapter::kPlain, 25});
    } else {
      StartMaintenanceScreen({}, {"/B"});
    }
    EXPECT_EQ(WindowAttrs().normal, 0x07);
    EXPECT_EQ(WindowAttrs().highlight, 0x0F);
    EXPECT_EQ(WindowAttrs().reverse, 0x70);
    EXPECT_EQ(WindowAttrs().reverse_highlight, 0x7F);
    EXPECT_EQ(pc::console::TextAttr(), 0x07);
  }
}

TEST(Windows, TheMaintenanceWindow) {
  StartMaintenanceScreen();
  const std::uint8_t attribute_before = pc::console::TextAttr();
  const int handle = OpenWindow(kTitle59, 1, 2, 80, 20, WindowAttrs().highlight, kDoubleFrame, false);
  ASSERT_EQ(std::string(kTitle59).size(), 59u);
  EXPECT_EQ(handle, 2);
  EXPECT_EQ(CurrentWindow(), 2);
  EXPECT_EQ(pc::console::TextAttr(), attribute_before);
  const std::string top = Cells(1, 2, 80);
  // 78 cells between the corners less 59 for the title leave 19: 9 go to the left and 10 to the
  // right.
  EXPECT_EQ(top, Chars({0xC9}) + Repeat(0xCD, 9) + kTitle59 + Repeat(0xCD, 10) + Chars({0xBB}));
  // The window starts in row 2 and is 20 rows high, so its bottom line is in row 21.
  EXPECT_EQ(Cells(1, 21, 80), Chars({0xC8}) + Repeat(0xCD, 78) + Chars({0xBC}));
  for (int row = 3; row <= 20; ++row) {
    EXPECT_EQ(Cells(1, row, 1), Chars({0xBA})) << row;
    EXPECT_EQ(Cells(80, row, 1), Chars({0xBA})) << row;
    EXPECT_EQ(Cells(2, row, 78), Repeat(' ', 78)) << row;
  }
  EXPECT_EQ(pc::Video().Attribute(40, 2), 0x1E);
  EXPECT_EQ(pc::Video().Attribute(40, 10), 0x1E);  // interior cleared in the window's attribute
  EXPECT_EQ(pc::Video().Attribute(1, 21), 0x1E);
  EXPECT_EQ(pc::Video().Attribute(1, 1), 0x07);    // outside untouched
  // The interior is one cell inside the frame: columns 1 to 80 become 2 to 79, rows 2 to 21 become
  // 3 to 20.
  const pc::console::Rect w = pc::console::Window();
  EXPECT_EQ(w.left, 2);
  EXPECT_EQ(w.top, 3);
  EXPECT_EQ(w.right, 79);
  EXPECT_EQ(w.bottom, 20);
  EXPECT_EQ(pc::console::WhereX(), 1);
  EXPECT_EQ(pc::console::WhereY(), 1);

  // Inside the window positions are relative to its interior.
  WriteTextAttr(1, 1, "Source", 0x1A);
  EXPECT_EQ(Cells(2, 3, 6), "Source");
  // The last interior cell, as 80 x 20 less the frame is 78 x 18; on the screen it is column 79,
  // row 20.
  WriteText(78, 18, "!");
  EXPECT_EQ(Cells(79, 20, 1), "!");
}

TEST(Windows, TitlesAreCentredOrCut) {
  struct Case {
    const char* title;
    int width;
    std::string top;  // between the corners, '-' for the horizontal line
  };
  const Case cases[] = {
      {"", 10, "--------"},
      {"ab", 10, "---ab---"},
      {"abc", 10, "--abc---"},  // odd free space: one nearer the left
      {"abcdefgh", 10, "abcdefgh"},
      {"abcdefghijkl", 10, "abcdefgh"},
      {"x", 3, "x"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    // A new screen for each case, so that no window or title of the case before is left under the
    // next one.
    StartMaintenanceScreen();
    OpenWindow(c.title, 5, 5, c.width, 4, 0x1A, kSingleFrame, false);
    std::string expected = c.top;
    // None of the titles contains '-', so the replacement touches line cells only.
    for (char& ch : expected)
      if (ch == '-') ch = static_cast<char>(0xC4);
    EXPECT_EQ(Cells(5, 5, c.width), Chars({0xDA}) + expected + Chars({0xBF}));
  }
}

TEST(Windows, TitleKeepsItsFirst79Characters) {
  StartMaintenanceScreen();
  const std::string title = Repeat('a', 79) + "b";
  OpenWindow(title, 1, 1, 80, 3, 0x1A, kBlankFrame, false);
  // OpenWindow cuts the 80 characters to 79, then PaintFrame cuts them to the 78 that fit between
  // the corners. The blank frame's corners show as spaces.
  EXPECT_EQ(Cells(1, 1, 80), " " + Repeat('a', 78) + " ");
}

TEST(Windows, FrameSets) {
  struct Case {
    FrameSet frame;
    std::initializer_list<int> corners_and_lines;  // top-left, top-right, bottom-left, bottom-right, horizontal, vertical
  };
  const Case cases[] = {
      {kSingleFrame, {0xDA, 0xBF, 0xC0, 0xD9, 0xC4, 0xB3}},
      {kDoubleFrame, {0xC9, 0xBB, 0xC8, 0xBC, 0xCD, 0xBA}},
      {kDoubleHorizontalFrame, {0xD5, 0xB8, 0xD4, 0xBE, 0xCD, 0xB3}},
      {kDoubleVerticalFrame, {0xD6, 0xB7, 0xD3, 0xBD, 0xC4, 0xBA}},
      {kBlankFrame, {0x20, 0x20, 0x20, 0x20, 0x20, 0x20}},
  };
  for (const Case& c : cases) {
    StartMaintenanceScreen();
    // On a background of '#' the blank frame's spaces can be told from cells that were never
    // drawn, and the cells at columns 9 and 14 show that nothing spilled over.
    pc::Video().Fill('#', 0x07);
    OpenWindow("", 10, 10, 4, 3, 0x1A, c.frame, false);
    // An initializer_list cannot be indexed, so its values are copied to a vector.
    const std::vector<int> v(c.corners_and_lines);
    EXPECT_EQ(Cells(10, 10, 4), Chars({v[0], v[4], v[4], v[1]}));
    EXPECT_EQ(Cells(10, 11, 4), Chars({v[5], ' ', ' ', v[5]}));
    EXPECT_EQ(Cells(10, 12, 4), Chars({v[2], v[4], v[4], v[3]}));
    EXPECT_EQ(Cells(9, 11, 1), "#");
    EXPECT_EQ(Cells(14, 11, 1), "#");
  }
}

TEST(Windows, DrawLine) {
  StartMaintenanceScreen();
  // Starting the window at column 11 shows that DrawLine is window-relative: its column 1 is
  // screen column 11.
  pc::console::SetWindow(11, 1, 80, 25);
  DrawLine(1, 1, 5, 1, '<', '-', '>');
  // The sixth cell is read as well, to show that the line stops after five.
  EXPECT_EQ(Cells(11, 1, 6), "<--->" + std::string(" "));
  // With first 0 the top cell keeps the fill character, while the last cell still gets its own.
  DrawLine(1, 3, 1, 6, 0, '|', 'v');
  EXPECT_EQ(Cells(11, 3, 1) + Cells(11, 4, 1) + Cells(11, 5, 1) + Cells(11, 6, 1), "|||v");
  DrawLine(3, 8, 3, 8, 'a', 'b', 'c');  // one cell: nothing
  EXPECT_EQ(Cells(13, 8, 1), " ");
}

// The parameter is true for direct output and false for a run with the /G switch.
class WindowSaving : public ::testing::TestWithParam<bool> {};

TEST_P(WindowSaving, CellsUnderASavedWindowComeBack) {
  StartMaintenanceScreen({}, GetParam() ? std::vector<std::string>{} : std::vector<std::string>{"/G"});
  // Character and attribute both depend on column plus row, so a block put back one column or one
  // row off would not match.
  for (int row = 1; row <= 25; ++row)
    for (int c = 1; c <= 80; ++c)
      pc::Video().Put(c, row, static_cast<std::uint8_t>('A' + (c + row) % 26), static_cast<std::uint8_t>(c + row));
  std::vector<std::uint8_t> before(pc::Video().Data(), pc::Video().Data() + pc::Video().Size());
  const std::uint8_t attribute = pc::console::TextAttr();
  // Taken after start-up, so the whole-screen records are already counted and only what the two
  // windows allocate can make a difference.
  const std::size_t allocated = pc::BytesAllocated();

  const int first = OpenWindow("one", 3, 4, 30, 10, 0x4E, kDoubleFrame, true);
  // Overlaps the first window in columns 20 to 32 and rows 8 to 13, so its saved block holds part
  // of that window's frame and interior. The screen comes back only if the windows close in
  // reverse order.
  const int second = OpenWindow("two", 20, 8, 40, 12, 0x7B, kSingleFrame, true);
  EXPECT_EQ(second, 3);
  EXPECT_EQ(pc::console::Window().left, 21);
  CloseWindow(second);
  EXPECT_EQ(CurrentWindow(), first);
  // The first window spans columns 3 to 32 and rows 4 to 13, so its interior is 4 to 31 and 5 to
  // 12.
  EXPECT_EQ(pc::console::Window().left, 4);
  EXPECT_EQ(pc::console::Window().top, 5);
  EXPECT_EQ(pc::console::Window().right, 31);
  EXPECT_EQ(pc::console::Window().bottom, 12);
  CloseWindow(first);

  const std::vector<std::uint8_t> after(pc::Video().Data(), pc::Video().Data() + pc::Video().Size());
  EXPECT_EQ(after, before);
  EXPECT_EQ(pc::console::TextAttr(), attribute);
  EXPECT_EQ(WindowCount(), 1);
  EXPECT_EQ(CurrentWindow(), 1);
  const pc::console::Rect w = pc::console::Window();
  EXPECT_EQ(w.left, 1);
  EXPECT_EQ(w.top, 1);
  EXPECT_EQ(w.right, 80);
  EXPECT_EQ(w.bottom, 25);
  EXPECT_EQ(pc::console::WhereX(), 1);
  EXPECT_EQ(pc::console::WhereY(), 1);
  // Equal only when both records and both saved blocks were released with the sizes they were
  // allocated with.
  EXPECT_EQ(pc::BytesAllocated(), allocated);
}

TEST_P(WindowSaving, UnsavedWindowStaysAsDrawn) {
  StartMaintenanceScreen({}, GetParam() ? std::vector<std::string>{} : std::vector<std::string>{"/G"});
  const int handle = OpenWindow("t", 5, 5, 10, 5, 0x1A, kSingleFrame, false);
  WriteTextAttr(1, 1, "kept", 0x1E);
  // Without saved cells, closing changes the console window and the stack but repaints nothing.
  CloseWindow(handle);
  EXPECT_EQ(Cells(6, 6, 4), "kept");
  EXPECT_EQ(Cells(5, 5, 1), Chars({0xDA}));
}

INSTANTIATE_TEST_SUITE_P(DirectAndBios, WindowSaving, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           // Becomes the last part of the test's name in place of the index 0 or
                           // 1.
                           return info.param ? "Direct" : "Bios";
                         });

TEST(Windows, WindowsThatCannotStandOpenNothing) {
  StartMaintenanceScreen();
  struct Case {
    int column, row, width, height;
  };
  // In turn: too narrow, too low, column 0, row 0, right edge at 77 + 5 - 1 = 81, bottom edge at
  // 22 + 5 - 1 = 26, and a negative corner.
  const Case cases[] = {{1, 1, 2, 5}, {1, 1, 5, 2}, {0, 1, 5, 5}, {1, 0, 5, 5},
                        {77, 1, 5, 5}, {1, 22, 5, 5}, {-3, -3, 10, 10}};
  const std::vector<std::uint8_t> before(pc::Video().Data(), pc::Video().Data() + pc::Video().Size());
  for (const Case& c : cases) {
    // A refused window returns before it touches the attribute, the memory or the screen, even
    // when saving is asked for.
    EXPECT_EQ(OpenWindow("x", c.column, c.row, c.width, c.height, 0x1A, kSingleFrame, true), 0);
    EXPECT_EQ(WindowCount(), 1);
  }
  const std::vector<std::uint8_t> after(pc::Video().Data(), pc::Video().Data() + pc::Video().Size());
  EXPECT_EQ(after, before);
  // The whole screen is a window that can stand.
  EXPECT_EQ(OpenWindow("x", 1, 1, 80, 25, 0x1A, kSingleFrame, false), 2);
}

TEST(Windows, OnlyTheTopWindowCloses) {
  StartMaintenanceScreen();
  const int a = OpenWindow("a", 1, 1, 20, 10, 0x1A, kSingleFrame, true);
  const int b = OpenWindow("b", 5, 5, 20, 10, 0x1E, kSingleFrame, true);
  const pc::console::Rect inner = pc::console::Window();
  // a is open but covered, 0 and 1 are the whole-screen records, 7 was never opened, and -1 and
  // 500 lie outside the table.
  for (int handle : {a, 0, 1, 7, -1, 500}) {
    CloseWindow(handle);
    EXPECT_EQ(WindowCount(), 3);
    EXPECT_EQ(CurrentWindow(), b);
    EXPECT_EQ(pc::console::Window().left, inner.left);
  }
  CloseWindow(b);
  CloseWindow(a);
  // Ignored although handle 1 now equals the window count, so the whole-screen record stays.
  CloseWindow(1);
  EXPECT_EQ(WindowCount(), 1);
}

TEST(Windows, MaxWindowsExceeded) {
  StartMaintenanceScreen();
  // The whole-screen window counts as one, so 199 more reach the limit of 200; their handles run
  // from 2 to 200.
  for (int i = 0; i < 199; ++i) ASSERT_EQ(OpenWindow("", 1, 1, 80, 25, 0x1A, kSingleFrame, true), i + 2);
  EXPECT_EQ(WindowCount(), 200);
  try {
    OpenWindow("", 1, 1, 80, 25, 0x1A, kSingleFrame, true);
    // FAIL returns from the test, so the checks after the catch block run only when the program
    // ended.
    FAIL() << "the program went on";
  } catch (const ProgramEnded& end) {
    EXPECT_EQ(end.code, 1);
  }
  // Written at the cursor, in the top window's interior.
  EXPECT_EQ(Cells(2, 2, 28), "FATAL - Max Windows exceeded");
}


TEST(Windows, NoMemoryForWindow) {
  // Both allocations of OpenWindow end in the same message; the budget decides which of them
  // fails.
  for (const bool save : {false, true}) {
    SCOPED_TRACE(save ? "saved cells" : "record");
    StartMaintenanceScreen();
    // Room for a record but not for 10 x 5 saved cells; none for a record.
    pc::SetAllocationBudget(pc::BytesAllocated() + (save ? 64 : 0));
    try {
      OpenWindow("", 1, 1, 10, 5, 0x1A, kSingleFrame, save);
      FAIL() << "the program went on";
    } catch (const ProgramEnded& end) {
      EXPECT_EQ(end.code, 1);
    }
    // The console window is still the whole screen when the allocation fails, so the message
    // stands in screen row 1.
    EXPECT_EQ(testing::ScreenRow(1), "FATAL - no memory for window");
  }
}

TEST(Windows, NoMemoryAtStartUp) {
  ResetAll();
  InitScreen();
  // A budget equal to what is already in use leaves nothing for the first whole-screen record.
  pc::SetAllocationBudget(pc::BytesAllocated());
  try {
    InitWindows();
    FAIL() << "the program went on";
  } catch (const ProgramEnded& end) {
    EXPECT_EQ(end.code, 1);
  }
  EXPECT_EQ(testing::ScreenRow(1), "FATAL - NO MEMORY");
}

}  // namespace
}  // namespace screen

namespace screen {
namespace {

TEST(Windows, FiftyRowScreen) {
  testing::StartMaintenanceScreen({3, pc::Adapter::kVga, 50});
  ASSERT_EQ(Display().rows, 50);
  // 45 + 7 - 1 is row 51. The next window ends at 40 + 11 - 1 = 50 and just fits.
  EXPECT_EQ(OpenWindow("low", 1, 45, 80, 7, 0x1A, kSingleFrame, false), 0);  // past row 50
  const int handle = OpenWindow("low", 1, 40, 80, 11, 0x1A, kSingleFrame, true);
  ASSERT_EQ(handle, 2);
  EXPECT_EQ(testing::Cells(1, 50, 1), "\xC0");
  CloseWindow(handle);
  const pc::console::Rect w = pc::console::Window();
  // The whole-screen record takes its size from the display: bottom is 51, and one less gives row
  // 50.
  EXPECT_EQ(w.bottom, 50);
  EXPECT_EQ(testing::Cells(1, 50, 1), " ");
}

}  // namespace
}  // namespace screen

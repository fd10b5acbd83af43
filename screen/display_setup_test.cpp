/*
 * Checks what the two start-ups, InitScreen and InitInstallerScreen, leave behind in the display
 * record, the BIOS data and the console settings. A case first sets the machine with ResetAll,
 * because these settings are global and would carry over from the case before, then runs a
 * start-up and reads the results back. The table tests work out the expected values here from
 * mode, adapter and row count instead of trusting Display(). Where switches are tested,
 * InitWindows runs after InitScreen, because it changes the console settings again.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pc/console.h"
#include "pc/video_bios.h"
#include "pc/video_memory.h"
#include "screen/display_state.h"
#include "screen/installer_screen.h"
#include "screen/screen_test_support.h"
#include "screen/windows.h"

namespace screen {
namespace {

using pc::Adapter;
using testing::ResetAll;
using testing::StartMaintenanceScreen;

struct Start {
  std::uint8_t mode;
  Adapter adapter;
  int rows;
};

// The name is picked by the enum's numeric value, so the array has to keep the order of the
// Adapter enumerators.
std::string Describe(const Start& s) {
  const char* names[] = {"plain", "EGA", "MCGA", "VGA"};
  return "mode " + std::to_string(s.mode) + " on " + names[static_cast<int>(s.adapter)] + " with " +
         std::to_string(s.rows) + " rows";
}

// Gives 5 modes x 4 adapters x 2 row counts = 40 starts, including 50 rows on adapters that
// InitScreen is expected to bring back to 25.
std::vector<Start> AllStarts() {
  std::vector<Start> starts;
  // The loop variable is a uint8_t because an int inside the braces of push_back would be a
  // narrowing conversion and would not compile.
  for (std::uint8_t mode : {0, 1, 2, 3, 7})
    for (Adapter a : {Adapter::kEga, Adapter::kMcga, Adapter::kVga, Adapter::kPlain})
      for (int rows : {25, 50}) starts.push_back({mode, a, rows});
  return starts;
}

bool EgaClass(Adapter a) { return a == Adapter::kEga || a == Adapter::kVga; }

TEST(MaintenanceScreenSetup, EveryStartModeAdapterAndRowCount) {
  for (const Start& s : AllStarts()) {
    SCOPED_TRACE(Describe(s));
    ResetAll({s.mode, s.adapter, s.rows});
    InitScreen();
    const bool mono = s.mode == 7;
    // Only EGA-class adapters keep their 43/50 lines; an EGA's 8x8 font gives 43.
    const int rows = EgaClass(s.adapter) && s.rows == 50 ? (s.adapter == Adapter::kVga ? 50 : 43) : 25;
    // Modes 0, 1 and 2 are expected to end in mode 3, while 7 stays 7.
    EXPECT_EQ(pc::bios::CurrentMode(), mono ? 7 : 3);
    EXPECT_EQ(Display().rows, rows);
    EXPECT_EQ(pc::Video().Rows(), rows);
    EXPECT_EQ(Display().columns, 80);
    EXPECT_EQ(Display().colour_display, !mono);
    EXPECT_EQ(Display().monochrome, mono);
    EXPECT_EQ(Display().ega_class, EgaClass(s.adapter));
    EXPECT_EQ(Display().vga, s.adapter == Adapter::kVga);
    EXPECT_EQ(Display().lines_43_50, rows > 25);
    EXPECT_EQ(Display().video_segment, mono ? 0xB000 : 0xB800);
    if (EgaClass(s.adapter)) {
      EXPECT_EQ(pc::bios::DataByte(pc::bios::kEgaInfoByte) & 1, rows > 25 ? 1 : 0);
    }
    std::uint16_t insert = 0x0407, normal = 0x0607;
    if (rows > 25) {
      insert = 0x0307;
      normal = 0x0507;
    } else if (mono) {
      insert = 0x0010;
      normal = 0x0B0C;
    }
    EXPECT_EQ(CursorShapeValue(kInsertShape), insert);
    EXPECT_EQ(CursorShapeValue(kNormalShape), normal);
    EXPECT_EQ(CursorShapeValue(kHiddenShape), 0x2000);
    EXPECT_EQ(CursorShapeValue(kCurrentShape), normal);
    EXPECT_EQ(pc::bios::CursorShape(), normal);
    EXPECT_TRUE(pc::console::DirectOutput());
    EXPECT_FALSE(pc::console::SnowChecking());
    EXPECT_FALSE(pc::console::BreakChecking());
    // The screen's own white on black, highlight yellow; fixed values in mono.
    EXPECT_EQ(ColourRoleValue(kNormalRole), mono ? 0x0F : 0x07);
    EXPECT_EQ(ColourRoleValue(kInverseRole), 0x70);
    EXPECT_EQ(ColourRoleValue(kHighlightRole), mono ? 0x07 : 0x0E);
    EXPECT_EQ(pc::console::TextAttr(), mono ? 0x0F : 0x07);
  }
}

// The same rules with literal results, so a mistake in the derived expectations of the table test
// cannot hide a wrong start-up.
TEST(MaintenanceScreenSetup, NamedStarts) {
  ResetAll({1, Adapter::kVga, 25});
  InitScreen();
  EXPECT_EQ(pc::bios::CurrentMode(), 3);

  ResetAll({7, Adapter::kPlain, 25});
  InitScreen();
  EXPECT_EQ(pc::bios::CurrentMode(), 7);
  EXPECT_EQ(CursorShapeValue(kInsertShape), 0x0010);
  EXPECT_EQ(CursorShapeValue(kNormalShape), 0x0B0C);

  ResetAll({3, Adapter::kVga, 50});
  InitScreen();
  EXPECT_EQ(Display().rows, 50);
  EXPECT_EQ(CursorShapeValue(kInsertShape), 0x0307);
  EXPECT_EQ(CursorShapeValue(kNormalShape), 0x0507);
}

TEST(MaintenanceScreenSetup, ColoursFollowTheScreensOwnAttribute) {
  ResetAll();
  // Set before InitScreen, which takes its colours from the attribute in force. 0x1B is background
  // 1 and foreground 11; 11 & 7 = 3 gives normal 0x13, swapping the halves gives inverse 0x31, and
  // yellow on the same background gives 0x1E.
  pc::console::SetTextAttr(0x1B);  // light cyan on blue
  InitScreen();
  EXPECT_EQ(ColourRoleValue(kNormalRole), 0x13);   // foreground bits 0-2 only
  EXPECT_EQ(ColourRoleValue(kInverseRole), 0x31);
  EXPECT_EQ(ColourRoleValue(kHighlightRole), 0x1E);
}

struct SwitchCase {
  std::vector<std::string> arguments;
  bool direct_output;
  bool snow_after_screen;   // after the screen start-up alone
  bool snow_after_windows;  // after the window layer's start-up too
  std::uint8_t highlight;
  std::uint8_t window_normal;
};

// The rows fix how switches are read: capitals count and small letters do not, a switch is found
// inside an argument ("X/GY"), and one argument may hold several. Snow checking follows /Q after
// InitScreen but /R after InitWindows, which is why it has two columns.
TEST(MaintenanceScreenSetup, Switches) {
  const SwitchCase cases[] = {
      {{}, true, false, false, 0x0E, 0x1A},
      {{"/G"}, false, false, false, 0x0E, 0x1A},
      {{"/Q"}, true, true, false, 0x0E, 0x1A},
      {{"/R"}, true, false, true, 0x0E, 0x1A},
      {{"/B"}, true, false, false, 0x0F, 0x07},
      {{"/g", "/q", "/b", "/r"}, true, false, false, 0x0E, 0x1A},
      {{"X/GY"}, false, false, false, 0x0E, 0x1A},
      {{"file", "A/R/B"}, true, false, true, 0x0F, 0x07},
      {{"/Q/G/B/R"}, false, true, true, 0x0F, 0x07},
  };
  for (const SwitchCase& c : cases) {
    std::string joined;
    for (const auto& a : c.arguments) joined += a + " ";
    SCOPED_TRACE("arguments: " + joined);
    ResetAll({3, Adapter::kVga, 25}, c.arguments);
    InitScreen();
    // Has to be read before InitWindows, which overwrites the setting: with /Q it goes from true
    // to false, with /R from false to true.
    EXPECT_EQ(pc::console::SnowChecking(), c.snow_after_screen);
    EXPECT_EQ(ColourRoleValue(kHighlightRole), c.highlight);
    InitWindows();
    EXPECT_EQ(pc::console::DirectOutput(), c.direct_output);
    EXPECT_EQ(pc::console::SnowChecking(), c.snow_after_windows);
    EXPECT_EQ(WindowAttrs().normal, c.window_normal);
  }
}

TEST(MaintenanceScreenSetup, ProgramPathIsNoSwitch) {
  ResetAll();
  // The path is the sole element, in the program name's place. It contains all four switches, so
  // scanning it would turn direct output off and change the window colour.
  pc::SetArguments(std::vector<std::string>{"/opt/Q/B/G/R/qvlex"});
  InitScreen();
  InitWindows();
  EXPECT_TRUE(pc::console::DirectOutput());
  EXPECT_FALSE(pc::console::SnowChecking());
  EXPECT_EQ(WindowAttrs().normal, 0x1A);
}

TEST(MaintenanceScreenSetup, WhiteHighlightChangesNothingInMonochrome) {
  ResetAll({7, Adapter::kPlain, 25}, {"/B"});
  InitScreen();
  EXPECT_EQ(ColourRoleValue(kNormalRole), 0x0F);
  EXPECT_EQ(ColourRoleValue(kHighlightRole), 0x07);
}

TEST(InstallerScreenSetup, EveryStartModeAdapterAndRowCount) {
  for (const Start& s : AllStarts()) {
    SCOPED_TRACE(Describe(s));
    ResetAll({s.mode, s.adapter, s.rows});
    // Read before the start-up because the installer, unlike InitScreen, is expected to leave the
    // cursor shape alone.
    const std::uint16_t shape_before = pc::bios::CursorShape();
    InitInstallerScreen();
    // The 40-column modes go to their 80-column partners, 0 to 2 and 1 to 3; the other modes are
    // kept.
    const std::uint8_t mode = s.mode <= 1 ? static_cast<std::uint8_t>(s.mode + 2) : s.mode;
    const bool mono = s.mode == 7;
    EXPECT_EQ(pc::bios::CurrentMode(), mode);
    // The record says 25 even where the screen keeps more: mode 3 on a VGA with 50 rows gives 25
    // here and 50 in the next check.
    EXPECT_EQ(Display().rows, 25);
    EXPECT_EQ(pc::Video().Rows(), s.mode <= 1 ? 25 : s.rows);  // no font is loaded
    EXPECT_EQ(Display().video_segment, mono ? 0xB000 : 0xB800);
    EXPECT_TRUE(pc::console::DirectOutput());
    EXPECT_EQ(pc::console::SnowChecking(), !mono && !EgaClass(s.adapter));
    // Mode 2 gets the monochrome values as well as mode 7, although its video segment is 0xB800.
    const ColourSet expected = mode == 3 ? kColourValues : kMonochromeValues;
    EXPECT_EQ(Colours().text, expected.text);
    EXPECT_EQ(Colours().heading, expected.heading);
    EXPECT_EQ(Colours().bright, expected.bright);
    EXPECT_EQ(Colours().field, expected.field);
    EXPECT_EQ(Colours().alert, expected.alert);
    EXPECT_EQ(pc::bios::CursorShape(), shape_before);
    EXPECT_TRUE(pc::console::BreakChecking());
  }
}

// Here /Q turns direct output off, where InitScreen turns snow checking on for it. Letters without
// a meaning, such as /L and /C, are passed over.
TEST(InstallerScreenSetup, Switches) {
  struct Case {
    std::vector<std::string> arguments;
    bool direct_output;
    bool monochrome_values;
  };
  const Case cases[] = {
      {{}, true, false},
      {{"/G"}, false, false},
      {{"/Q"}, false, false},
      {{"/B"}, true, true},
      {{"/g", "/q", "/b"}, true, false},
      {{"/L", "X/GY"}, false, false},
      {{"/C/B/Q"}, false, true},
  };
  for (const Case& c : cases) {
    std::string joined;
    for (const auto& a : c.arguments) joined += a + " ";
    SCOPED_TRACE("arguments: " + joined);
    ResetAll({3, Adapter::kVga, 25}, c.arguments);
    InitInstallerScreen();
    EXPECT_EQ(pc::console::DirectOutput(), c.direct_output);
    // One colour is enough to tell the two sets apart.
    EXPECT_EQ(Colours().field, c.monochrome_values ? 0x70 : 0x1E);
  }
}

TEST(InstallerScreenSetup, ProgramPathIsNoSwitch) {
  ResetAll();
  pc::SetArguments(std::vector<std::string>{"/home/me/Bin/Query/Go/qvinst"});
  InitInstallerScreen();
  EXPECT_TRUE(pc::console::DirectOutput());
  EXPECT_EQ(Colours().heading, 0x0E);
}

}  // namespace
}  // namespace screen

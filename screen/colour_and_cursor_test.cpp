/*
 * Checks the colour and cursor-shape tables, whose current and previous slots allow going back one
 * change, along with the insert state and the sound switch. This state outlives a test, so each
 * one calls ResetAll and then InitScreen, which fills the tables. Results are read both from the
 * tables and from the console or BIOS, since a selection must reach both.
 */
#include <gtest/gtest.h>

#include "pc/console.h"
#include "pc/keyboard_status.h"
#include "pc/video_bios.h"
#include "screen/display_state.h"
#include "screen/screen_test_support.h"

namespace screen {
namespace {

using testing::ResetAll;

TEST(ColourRoles, PreviousRoleGoesBackOneChange) {
  ResetAll();
  InitScreen();
  SetColours(3, 1, 14);
  // Background times 16 plus foreground: 1 * 16 + 3 = 0x13, and swapped for the inverse, 3 * 16 +
  // 1 = 0x31.
  EXPECT_EQ(ColourRoleValue(kNormalRole), 0x13);
  EXPECT_EQ(ColourRoleValue(kInverseRole), 0x31);
  EXPECT_EQ(ColourRoleValue(kHighlightRole), 0x1E);
  EXPECT_EQ(pc::console::TextAttr(), 0x13);

  SelectColourRole(kHighlightRole);
  EXPECT_EQ(pc::console::TextAttr(), 0x1E);
  EXPECT_EQ(ColourRoleValue(kPreviousAttribute), 0x13);
  // Choosing the previous role swaps the two slots, so choosing it again would bring back 0x1E.
  SelectColourRole(kPreviousAttribute);
  EXPECT_EQ(pc::console::TextAttr(), 0x13);
  EXPECT_EQ(ColourRoleValue(kCurrentAttribute), 0x13);
  EXPECT_EQ(ColourRoleValue(kPreviousAttribute), 0x1E);

  SelectColourRole(kCurrentAttribute);  // keeps the attribute, forgets the one before
  EXPECT_EQ(ColourRoleValue(kCurrentAttribute), 0x13);
  EXPECT_EQ(ColourRoleValue(kPreviousAttribute), 0x13);
}

TEST(ColourRoles, ForegroundKeepsItsBrightBitInTheNormalRoleOnly) {
  ResetAll();
  InitScreen();
  SetColours(12, 9, 15);  // background bits above 0-2 are dropped
  EXPECT_EQ(ColourRoleValue(kNormalRole), 0x1C);
  // Foreground 12 is cut to 4 when it becomes the background, but 9 is used whole as the
  // foreground: 4 * 16 + 9 = 0x49.
  EXPECT_EQ(ColourRoleValue(kInverseRole), 0x49);
  EXPECT_EQ(ColourRoleValue(kHighlightRole), 0x1F);
}

TEST(ColourRoles, MonochromeUsesFixedValues) {
  // Mode 7 makes InitScreen mark the display monochrome, and SetColours then ignores its
  // arguments.
  ResetAll({7, pc::Adapter::kPlain, 25});
  InitScreen();
  SetColours(2, 5, 14);
  EXPECT_EQ(ColourRoleValue(kNormalRole), 0x0F);
  EXPECT_EQ(ColourRoleValue(kInverseRole), 0x70);
  EXPECT_EQ(ColourRoleValue(kHighlightRole), 0x07);
  EXPECT_EQ(pc::console::TextAttr(), 0x0F);
}

TEST(CursorShapes, SelectionAndGoingBack) {
  ResetAll();
  InitScreen();
  SetCursorShape(kHiddenShape);
  EXPECT_EQ(pc::bios::CursorShape(), 0x2000);
  SetCursorShape(kPreviousShape);
  EXPECT_EQ(pc::bios::CursorShape(), 0x0607);
  // Going back stored the hidden shape as the previous one, so a second step back would hide the
  // cursor again.
  EXPECT_EQ(CursorShapeValue(kPreviousShape), 0x2000);
  SetCursorShape(kInsertShape);
  EXPECT_EQ(pc::bios::CursorShape(), 0x0407);
}

TEST(CursorShapes, ToggleInsertFlipsTheKeyboardStateAndTheShape) {
  ResetAll();
  InitScreen();
  // The flips below are relative, so the test is only meaningful if insert starts off.
  ASSERT_FALSE(pc::InsertState());
  ToggleInsert();
  EXPECT_TRUE(pc::InsertState());
  EXPECT_EQ(pc::bios::DataByte(pc::bios::kKeyboardStatus) & 0x80, 0x80);
  EXPECT_EQ(pc::bios::CursorShape(), 0x0407);
  ToggleInsert();
  EXPECT_FALSE(pc::InsertState());
  EXPECT_EQ(pc::bios::CursorShape(), 0x0607);
}

TEST(Sound, BeepFollowsTheSoundSwitch) {
  auto& host = ResetAll();
  InitScreen();
  Beep();
  SetSoundSwitch(false);
  Beep();
  SetSoundSwitch(true);
  Beep();
  EXPECT_EQ(host.Beeps(), 2);
}

}  // namespace
}  // namespace screen

/*
 * Checks the emulated video BIOS in two ways: a table of display profiles is run through the call
 * sequence of a program detecting its screen, and single tests then take the calls one at a time.
 * The BIOS state and the video memory are shared by the whole process, so tests that depend on
 * them first call ResetMachine with the profile they need. The row count lives both in the row
 * byte and in Video(), and several tests compare the two.
 */
#include "pc/video_bios.h"

#include <gtest/gtest.h>

#include "pc/testing/fake_host.h"
#include "pc/video_memory.h"

namespace pc {
namespace {

// What a program learns from the BIOS answers when it detects the display
// the way the maintenance program's screen start-up does.
struct Detected {
  std::uint8_t mode;
  bool ega_class;
  bool vga;
  // Read back from the row byte on EGA class; otherwise the fixed 25.
  int rows;
};

// The order matters: the start mode and the row byte are read before SetMode overwrites both, and
// the font is loaded after it, since SetMode goes back to 25 rows.
Detected DetectAsMaintenance() {
  const std::uint8_t mode = bios::CurrentMode();
  bool vga = bios::VgaStateInfo(7) == 0x1C;
  bool ega = vga;
  // An MCGA is ruled out first. EgaInformation hands CX back unchanged below EGA class, so 0xFFFF
  // coming back means no EGA; an EGA answers 0x0003.
  if (!vga) ega = bios::VideoAddressing() != 0x12 && bios::EgaInformation(0xFFFF) != 0xFFFF;
  // The row byte is rows - 1: 43 and 50 rows give 42 and 49, above 40, while 25 rows give 24.
  const bool many_lines = ega && bios::DataByte(bios::kRowByte) > 40;
  // Modes 0 to 2 become 3; mode 7 stays as it is.
  bios::SetMode(mode <= 2 ? 3 : mode);
  int rows = 25;
  if (ega) {
    if (many_lines) {
      // Brings back the rows SetMode took away, as the smaller of the adapter's and the terminal's
      // count: a VGA on 43 rows gets min(50, 43) = 43.
      bios::LoadRomFont(bios::Font::k8x8);
      // Only bit 0 changes here and in the other branch; the rest of the byte is kept.
      bios::SetDataByte(bios::kEgaInfoByte, bios::DataByte(bios::kEgaInfoByte) | 1);
    } else {
      bios::LoadRomFont(vga ? bios::Font::k8x16 : bios::Font::k8x14);
      bios::SetDataByte(bios::kEgaInfoByte, bios::DataByte(bios::kEgaInfoByte) & 0xFE);
    }
    rows = bios::DataByte(bios::kRowByte) + 1;
  }
  // The mode is asked again after SetMode, so a start in mode 1 is reported as 3.
  return {bios::CurrentMode(), ega, vga, rows};
}

// In the table below, the first braces hold start mode, adapter and terminal rows, the second the
// mode, EGA class, VGA and rows expected.
struct DetectionCase {
  DisplayProfile profile;
  Detected expected;
};

class Detection : public ::testing::TestWithParam<DetectionCase> {};

TEST_P(Detection, AnswersLeadToTheExpectedDisplay) {
  const DetectionCase& c = GetParam();
  testing::ResetMachine(c.profile);
  const Detected d = DetectAsMaintenance();
  EXPECT_EQ(d.mode, c.expected.mode);
  EXPECT_EQ(d.ega_class, c.expected.ega_class);
  EXPECT_EQ(d.vga, c.expected.vga);
  EXPECT_EQ(d.rows, c.expected.rows);
  // Below EGA class the detection returns 25 without asking, so this shows that the screen really
  // has that many rows.
  EXPECT_EQ(Video().Rows(), c.expected.rows);
}

INSTANTIATE_TEST_SUITE_P(
    Profiles, Detection,
    ::testing::Values(
        DetectionCase{{3, Adapter::kVga, 25}, {3, true, true, 25}},
        DetectionCase{{3, Adapter::kVga, 50}, {3, true, true, 50}},
        DetectionCase{{3, Adapter::kVga, 43}, {3, true, true, 43}},
        DetectionCase{{3, Adapter::kEga, 25}, {3, true, false, 25}},
        DetectionCase{{3, Adapter::kEga, 43}, {3, true, false, 43}},
        // An EGA's 8x8 font gives 43 rows even where the terminal could show 50.
        DetectionCase{{3, Adapter::kEga, 50}, {3, true, false, 43}},
        DetectionCase{{3, Adapter::kMcga, 50}, {3, false, false, 25}},
        DetectionCase{{3, Adapter::kPlain, 25}, {3, false, false, 25}},
        DetectionCase{{3, Adapter::kPlain, 50}, {3, false, false, 25}},
        DetectionCase{{0, Adapter::kVga, 25}, {3, true, true, 25}},
        DetectionCase{{1, Adapter::kVga, 25}, {3, true, true, 25}},
        DetectionCase{{2, Adapter::kEga, 25}, {3, true, false, 25}},
        DetectionCase{{1, Adapter::kPlain, 25}, {3, false, false, 25}},
        DetectionCase{{7, Adapter::kVga, 25}, {7, true, true, 25}},
        DetectionCase{{7, Adapter::kVga, 50}, {7, true, true, 50}},
        DetectionCase{{7, Adapter::kPlain, 25}, {7, false, false, 25}}));

TEST(VideoBios, ConfigureDisplaySetsTheStartState) {
  testing::ResetMachine({7, Adapter::kVga, 50});
  EXPECT_EQ(bios::CurrentMode(), 7);
  EXPECT_EQ(bios::DataByte(bios::kRowByte), 49);
  EXPECT_EQ(bios::DataByte(bios::kEgaInfoByte), 0);
  EXPECT_EQ(Video().Rows(), 50);
  EXPECT_EQ(bios::CursorRow(), 0);
  EXPECT_EQ(bios::CursorColumn(), 0);
  // The start shape is 0x0607 even in mode 7; only SetMode picks the shape by mode.
  EXPECT_EQ(bios::CursorShape(), 0x0607);
  EXPECT_EQ(CurrentDisplayProfile().adapter, Adapter::kVga);
  EXPECT_EQ(CurrentDisplayProfile().rows, 50);
}

TEST(VideoBios, RowCountsOutsideTheThreeAreTakenDown) {
  struct Case {
    int asked, given;
  };
  // Counts between the three go down, 45 to 43, but those below 25, even -1, become 25.
  for (const Case c : {Case{0, 25}, Case{24, 25}, Case{30, 25}, Case{45, 43}, Case{60, 50}, Case{-1, 25}}) {
    testing::ResetMachine({3, Adapter::kVga, c.asked});
    EXPECT_EQ(Video().Rows(), c.given) << c.asked;
    EXPECT_EQ(bios::DataByte(bios::kRowByte), c.given - 1) << c.asked;
  }
}

TEST(VideoBios, SetModeBlanksHomesAndGoesBackToTwentyFiveRows) {
  testing::ResetMachine({3, Adapter::kVga, 50});
  Video().Put(5, 40, 'X', 0x4F);
  // Row 30 lies outside 25 rows; SetMode must home the cursor to 0, not just pull it back to row
  // 24.
  bios::SetCursorPosition(30, 10);
  bios::SetCursorShape(0x2000);
  bios::SetMode(3);
  EXPECT_EQ(Video().Rows(), 25);
  EXPECT_EQ(bios::DataByte(bios::kRowByte), 24);
  EXPECT_EQ(Video().Character(5, 20), 0x20);
  EXPECT_EQ(Video().Attribute(5, 20), 0x07);
  EXPECT_EQ(bios::CursorRow(), 0);
  EXPECT_EQ(bios::CursorColumn(), 0);
  EXPECT_EQ(bios::CursorShape(), 0x0607);
  bios::SetMode(7);
  EXPECT_EQ(bios::CurrentMode(), 7);
  EXPECT_EQ(bios::CursorShape(), 0x0B0C);
}

TEST(VideoBios, InformationCallsAnswerByAdapter) {
  struct Case {
    Adapter adapter;
    std::uint8_t state_info, addressing;
    bool ega_info_changed;
  };
  for (const Case c : {Case{Adapter::kVga, 0x1C, 0x00, true}, Case{Adapter::kEga, 0x00, 0x00, true},
                       Case{Adapter::kMcga, 0x00, 0x12, false}, Case{Adapter::kPlain, 0x00, 0x00, false}}) {
    testing::ResetMachine({3, c.adapter, 25});
    EXPECT_EQ(bios::VgaStateInfo(7), c.state_info);
    EXPECT_EQ(bios::VideoAddressing(), c.addressing);
    EXPECT_EQ(bios::EgaInformation(0xFFFF) != 0xFFFF, c.ega_info_changed);
  }
}

TEST(VideoBios, FontsChangeRowsOnlyOnEgaClass) {
  testing::ResetMachine({3, Adapter::kVga, 50});
  // Drops to 25 rows first, so that the 50 below can come only from the font load.
  bios::SetMode(3);
  bios::LoadRomFont(bios::Font::k8x8);
  EXPECT_EQ(Video().Rows(), 50);
  EXPECT_EQ(bios::DataByte(bios::kRowByte), 49);
  // Row 45 is gone once the larger font leaves 25 rows; LoadRomFont then moves the cursor to row
  // 24.
  bios::SetCursorPosition(45, 0);
  bios::LoadRomFont(bios::Font::k8x16);
  EXPECT_EQ(Video().Rows(), 25);
  EXPECT_EQ(bios::DataByte(bios::kRowByte), 24);
  EXPECT_LT(bios::CursorRow(), 25);

  testing::ResetMachine({3, Adapter::kVga, 25});
  bios::LoadRomFont(bios::Font::k8x8);
  EXPECT_EQ(Video().Rows(), 25);  // no more than the terminal shows

  testing::ResetMachine({3, Adapter::kMcga, 50});
  // Needed because the machine starts with 50 rows here and LoadRomFont does nothing on an MCGA:
  // without the mode set, 50 would remain.
  bios::SetMode(3);
  bios::LoadRomFont(bios::Font::k8x8);
  EXPECT_EQ(Video().Rows(), 25);
}

TEST(VideoBios, DataBytesKeepTheirValues) {
  testing::ResetMachine();
  bios::SetDataByte(bios::kEgaInfoByte, 0x61);
  bios::SetDataByte(bios::kKeyboardStatus, 0x90);
  // A write to an offset outside the three known ones is dropped, and reading it gives 0.
  bios::SetDataByte(0x49, 0x33);  // not kept here
  EXPECT_EQ(bios::DataByte(bios::kEgaInfoByte), 0x61);
  EXPECT_EQ(bios::DataByte(bios::kKeyboardStatus), 0x90);
  EXPECT_EQ(bios::DataByte(0x49), 0);
  EXPECT_EQ(bios::DataByte(0xFFFF), 0);
}

TEST(VideoBios, CharacterAndAttributeAtTheCursor) {
  testing::ResetMachine();
  bios::SetCursorPosition(2, 78);  // row 3, column 79
  // Five cells from column 79 fill columns 79 and 80 of row 3, then 1 to 3 of row 4. The cursor
  // stays where it was.
  bios::WriteCharAttr('#', 0x1E, 5);
  EXPECT_EQ(bios::CursorRow(), 2);
  EXPECT_EQ(bios::CursorColumn(), 78);
  EXPECT_EQ(bios::ReadCharAttr(), 0x1E00 | '#');
  // Count goes on into the next row, as the BIOS does.
  EXPECT_EQ(Video().Character(80, 3), '#');
  EXPECT_EQ(Video().Character(1, 4), '#');
  EXPECT_EQ(Video().Character(3, 4), '#');
  EXPECT_EQ(Video().Character(4, 4), ' ');
}

TEST(VideoBios, WritesAtTheCursorStayInsideVideoMemory) {
  testing::ResetMachine();
  bios::SetCursorPosition(24, 75);
  // The count far exceeds the cells left, so the end of video memory has to stop the loop.
  bios::WriteCharAttr('E', 0x07, 0xFFFF);
  EXPECT_EQ(Video().Character(80, 25), 'E');
  EXPECT_EQ(Video().Character(75, 25), ' ');
  // The position is stored unchecked; WriteCharAttr itself returns early when the cursor is off
  // the screen.
  bios::SetCursorPosition(200, 200);
  bios::WriteCharAttr('F', 0x07, 3);
  EXPECT_EQ(bios::ReadCharAttr(), 0);
}

// Needs no ResetMachine, as the status is a constant: 0x09 has both bits 3 and 0 set.
TEST(VideoBios, StatusPortAlwaysShowsRetrace) {
  const std::uint8_t status = bios::ReadStatusPort();
  EXPECT_NE(status & 0x08, 0);
  EXPECT_NE(status & 0x01, 0);
}

}  // namespace
}  // namespace pc

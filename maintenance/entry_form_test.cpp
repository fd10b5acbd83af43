/*
 * Drives the real form with scripted keys on a fake host, then checks RunState, the screen cells
 * and the beeps. Each script must end the form itself, by leaving the last entry or by Esc.
 * StartForm gives every script a new screen and the default names, which the expected texts rely
 * on.
 */
#include "maintenance/entry_form.h"

#include <gtest/gtest.h>

#include <string>

#include "maintenance/run_state.h"
#include "screen/frame_sets.h"
#include "screen/screen_test_support.h"

namespace maintenance {
namespace {

// The program's window as the run opens it; interior cell (c, r) is screen
// cell (c + 1, r + 2).
pc::testing::FakeHost& StartForm() {
  pc::testing::FakeHost& host = screen::testing::StartMaintenanceScreen();
  ResetRun();
  Run().window = screen::OpenWindow(" SPELL ORVEL - Word Orvel Main Dictionary Maintenance V3.0 ", 1, 2, 80, 20,
                                    screen::WindowAttrs().highlight, screen::kDoubleFrame, false);
  return host;
}

std::uint8_t AttrAt(int column, int row) { return pc::Video().Attribute(column + 1, row + 2); }
std::string TextAt(int column, int row, int count) { return screen::testing::Cells(column + 1, row + 2, count); }

TEST(EntryForm, DrawnInTheNormalAttributeWithTheModeLettersHighlighted) {
  pc::testing::FakeHost& host = StartForm();
  // Two Enters accept the names, d fills the one-character mode and ends that edit by itself, and
  // the last Enter leaves the change file, which makes the form return true.
  host.Keys("\r\rd\r");
  ASSERT_TRUE(RunEntryForm());
  EXPECT_EQ(maintenance::Run().run_mode, "D");
  EXPECT_EQ(host.Beeps(), 0);
  struct Text {
    int column, row;
    std::string text;
  };
  const Text texts[] = {
      {1, 1, "Source Dictionary : QV_MAIN.LEX"},
      {1, 2, "Target Dictionary : QV_MAIN.LEX"},
      {1, 3, "Add or Delete records: D     or C to convert dictionary formats"},
      {1, 4, "Change File: QV_AUX.DIC"},
  };
  for (const Text& t : texts) {
    SCOPED_TRACE(t.text);
    EXPECT_EQ(TextAt(t.column, t.row, static_cast<int>(t.text.size())), t.text);
    for (int i = 0; i < static_cast<int>(t.text.size()); ++i) {
      const int column = t.column + i;
      // Only the three letters of the prompt are highlighted; the D typed at column 24 is expected
      // in the normal attribute like the rest.
      const bool letter = t.row == 3 && (column == 1 || column == 8 || column == 33);
      EXPECT_EQ(AttrAt(column, t.row), letter ? 0x1E : 0x1A) << "column " << column;
    }
  }
}

TEST(EntryForm, KeysThatEndAnEditMoveBetweenTheEntries) {
  using Host = pc::testing::FakeHost;
  struct Case {
    const char* name;
    void (*keys)(Host&);  // then Z is typed into the entry reached, and Esc
    std::string RunState::*edited;
  };
  const Case cases[] = {
      {"Tab", [](Host& h) { h.Keys("\t"); }, &RunState::target_name},
      {"Down, PgDn", [](Host& h) { h.Extended(80).Extended(81); }, &RunState::run_mode},
      {"Up and PgUp stop at the first", [](Host& h) { h.Extended(72).Extended(73); }, &RunState::source_name},
      {"Enter, Enter, Up", [](Host& h) { h.Keys("\r\r").Extended(72); }, &RunState::target_name},
      {"Ctrl-End", [](Host& h) { h.Extended(117); }, &RunState::change_name},
      {"Ctrl-Home", [](Host& h) { h.Keys("\r\r\r").Extended(119); }, &RunState::source_name},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Starting afresh for each case removes the Z that the case before left in its field.
    Host& host = StartForm();
    c.keys(host);
    host.Keys("Z\x1b");
    EXPECT_FALSE(RunEntryForm());
    RunState& run = maintenance::Run();
    // None of the defaults contains a Z, so looking through all four fields proves both where the
    // key went and that it went nowhere else.
    for (std::string RunState::*field :
         {&RunState::source_name, &RunState::target_name, &RunState::run_mode, &RunState::change_name})
      EXPECT_EQ((run.*field).find('Z') != std::string::npos, field == c.edited);
    // A Z in the run-mode entry is no run mode: one beep, and Esc then leaves.
    EXPECT_EQ(host.Beeps(), c.edited == &RunState::run_mode ? 2 : 0);
  }
}

TEST(EntryForm, AShortenedNameLeavesNothingOfTheOldOneAndIsKeptInCapitals) {
  pc::testing::FakeHost& host = StartForm();
  // The default QV_MAIN.LEX has 11 characters, so 11 deletions from its start empty the entry.
  for (int i = 0; i < 11; ++i) host.Extended(83);  // Del
  host.Keys("my.lex\t\x1b");
  EXPECT_FALSE(RunEntryForm());
  EXPECT_EQ(maintenance::Run().source_name, "MY.LEX");
  // The label takes 20 cells and the name 6, so 52 blanks fill the 78 cells inside the frame; a
  // leftover of the longer name would show among them.
  EXPECT_EQ(TextAt(1, 1, 78), "Source Dictionary : MY.LEX" + std::string(52, ' '));
  for (int column = 21; column <= 26; ++column) EXPECT_EQ(AttrAt(column, 1), 0x1A) << column;
}

}  // namespace
}  // namespace maintenance

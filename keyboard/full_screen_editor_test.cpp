#include "keyboard/full_screen_editor.h"

#include <gtest/gtest.h>

#include <vector>

#include "keyboard/keyboard_test_support.h"
#include "keyboard/rule_text.h"
#include "pc/console.h"
#include "pc/keystroke.h"
#include "pc/video_memory.h"
#include "screen/installer_screen.h"

namespace keyboard {
namespace {

using pc::KeyEvent;
using testing::Bytes;
using testing::K;
using testing::X;

const KeyEvent kEnter = K(13), kEsc = K(27), kTab = K(9), kShiftTab = X(15);
const KeyEvent kScrollLock = KeyEvent::ScrollLock();
const std::string kF1 = Bytes({0, 59});
const std::string kF2 = Bytes({0, 60});

// The whole screen, characters and attributes, and the cursor.
struct Snapshot {
  std::vector<std::uint8_t> characters, attributes;
  int column = 0, row = 0;
  std::uint8_t Character(int c, int r) const { return characters[static_cast<std::size_t>((r - 1) * 80 + c - 1)]; }
  std::uint8_t Attribute(int c, int r) const { return attributes[static_cast<std::size_t>((r - 1) * 80 + c - 1)]; }
  std::string Row(int r) const {
    std::string text;
    for (int c = 1; c <= 80; ++c) text += static_cast<char>(Character(c, r));
    return text;
  }
};

// Keys from a script; before each it notes the screen as the key finds it.
class SnapshotHost final : public pc::testing::FakeHost {
 public:
  explicit SnapshotHost(const std::vector<KeyEvent>& keys) {
    for (const KeyEvent& key : keys) Push(key);
  }
  KeyEvent NextEvent(int timeout_ms) override {
    Snapshot s;
    for (int r = 1; r <= 25; ++r) {
      for (int c = 1; c <= 80; ++c) {
        s.characters.push_back(pc::Video().Character(c, r));
        s.attributes.push_back(pc::Video().Attribute(c, r));
      }
    }
    s.column = pc::console::WhereX();
    s.row = pc::console::WhereY();
    seen_.push_back(std::move(s));
    return FakeHost::NextEvent(timeout_ms);
  }
  const std::vector<Snapshot>& Seen() const { return seen_; }

 private:
  std::vector<Snapshot> seen_;
};

class FullScreenEditorTest : public testing::KeyboardTest {
 protected:
  void SetUp() override {
    testing::KeyboardTest::SetUp();
    Bind(0, "\x13", Bytes({0, 75}));     // Character left: Ctrl-S, Left
    Bind(52, "\x0b" "B");               // Begin block: the only Ctrl-K sequence
    Bind(43, "", kF2);                  // Save and continue edit
    Bind(32, "\x19");                   // Delete line: Ctrl-Y
    Bind(174, kF1);                     // Help menu
    Bind(208, kF1 + "1");               // a command without a name
    DefaultsCopy() = Commands();
  }
  static void Bind(int code, std::string primary, std::string secondary = {}) {
    Commands()[static_cast<std::size_t>(code)].primary.keys = std::move(primary);
    Commands()[static_cast<std::size_t>(code)].secondary.keys = std::move(secondary);
  }
  static void Mark(int code, bool secondary) {
    CommandEntry& entry = Commands()[static_cast<std::size_t>(code)];
    (secondary ? entry.secondary : entry.primary).conflict = 1;
  }
  // Runs the editor on the keys; the screen before each key.
  std::vector<Snapshot> Run(std::vector<KeyEvent> keys) {
    keys.push_back(kEsc);
    SnapshotHost host(keys);
    pc::SetHost(&host);
    FullScreenKeyEditor();
    pc::SetHost(&Host());
    std::vector<Snapshot> seen = host.Seen();
    seen.resize(keys.size());
    return seen;
  }
};

TEST_F(FullScreenEditorTest, RowThreeAnswersAfterEveryKeyWhatTheSequenceMeets) {
  const std::string plain = TextInRule("");
  const std::string delete_line = TextInRule("<CtrlY>: Delete line (primary)");
  const std::string ctrl_k = TextInRule("<CtrlK>B: Begin block (primary)");
  struct Step {
    KeyEvent key;
    std::string rule_before;  // row 3 as this key finds it
  };
  const Step steps[] = {
      {kEnter, plain},  // opens Character left's primary
      {K('C'), TextInRule("free")},  // its own Ctrl-S meets nothing; its Left is its own
      {X(59), plain},  // cleared: the empty sequence
      {K('C'), TextInRule("<F1>: Help menu (primary), <F1>1: command 208 (primary)")},
      {K(11), plain},
      {kScrollLock, ctrl_k},  // a prefix of Ctrl-K B
      {K('Q'), ctrl_k},
      {kScrollLock, TextInRule("free")},  // Ctrl-K Q, typed in literal mode
      {K(8), TextInRule("free")},
      {K(8), ctrl_k},
      {K(25), plain},
      {K('5'), delete_line},
      {K('C'), delete_line},  // Ctrl-Y 5 begins with Ctrl-Y
      {X(60), plain},
      {kEnter, TextInRule("<F2>: Save and continue edit (secondary)")},
      {kEsc, plain},  // the edit is over
  };
  std::vector<KeyEvent> keys;
  for (const Step& step : steps) keys.push_back(step.key);
  keys.pop_back();
  const std::vector<Snapshot> seen = Run(keys);
  const std::uint8_t heading = screen::Colours().heading;
  for (std::size_t n = 0; n < seen.size(); ++n) {
    EXPECT_EQ(seen[n].Row(3), steps[n].rule_before) << "before key " << n;
    for (int column = 1; column <= 80; ++column) {
      EXPECT_EQ(seen[n].Attribute(column, 3), heading) << "before key " << n << ", column " << column;
    }
    // Between keys nothing else changes but the field typed into (row 4,
    // columns 31-52), the help line and the mode indicator.
    if (n == 0) continue;
    for (int row = 1; row <= 25; ++row) {
      for (int column = 1; column <= 80; ++column) {
        const bool allowed = row == 3 || row == 2 || (row == 4 && column >= 31 && column <= 52) ||
                             (row == 1 && column >= 70 && column <= 76);
        if (allowed) continue;
        EXPECT_EQ(seen[n].Character(column, row), seen[n - 1].Character(column, row))
            << "before key " << n << ", column " << column << ", row " << row;
        EXPECT_EQ(seen[n].Attribute(column, row), seen[n - 1].Attribute(column, row))
            << "before key " << n << ", column " << column << ", row " << row;
      }
    }
    // The cursor stays behind the text in the field while it is typed into.
    if (n < seen.size() - 1) {
      EXPECT_EQ(seen[n].row, 4) << n;
      EXPECT_GE(seen[n].column, 31) << n;
      EXPECT_LE(seen[n].column, 53) << n;
    }
  }
  EXPECT_EQ(Commands()[0].primary.keys, kF2);
}

TEST_F(FullScreenEditorTest, TabAndShiftTabVisitTheMarkedSlotsPageByPage) {
  Mark(0, true);     // position 1, secondary
  Mark(62, false);   // Set marker 0, position 34, off the first page
  Mark(161, false);  // Select superscript, position 211
  Mark(232, true);   // Change Decimal Char, position 247, secondary
  Mark(208, false);  // never shown: counted, not visited
  const std::string count = TextInRule("4 slots marked and 1 not shown; Tab moves to the next, Shift-Tab back");
  struct Step {
    KeyEvent key;  // the key that leads to the screen below
    int column, row;
    int top;  // the position on row 4
  };
  // The page moves in PgDn and PgUp steps of 21 until the slot is on it.
  const Step steps[] = {
      {kTab, 57, 4, 1},
      {kTab, 31, 4 + 34 - 22, 22},
      {kTab, 31, 4 + 211 - 190, 190},  // eight steps on: the bottom row
      {kTab, 57, 4 + 247 - 227, 227},  // the last page
      {kTab, 57, 4, 1},                // round to the top
      {kShiftTab, 57, 4 + 247 - 227, 227},  // and back round to the end
      {kShiftTab, 31, 4 + 211 - 206, 206},  // one step back
      {kShiftTab, 31, 4 + 34 - 17, 17},     // nine steps back
  };
  std::vector<KeyEvent> keys;
  for (const Step& step : steps) keys.push_back(step.key);
  const std::vector<Snapshot> seen = Run(keys);
  ASSERT_EQ(seen.size(), keys.size() + 1);
  EXPECT_EQ(seen[0].Row(3), count);
  EXPECT_EQ(seen[0].row, 4);
  EXPECT_EQ(seen[0].column, 31);
  for (std::size_t n = 0; n < std::size(steps); ++n) {
    const Snapshot& after = seen[n + 1];
    EXPECT_EQ(after.column, steps[n].column) << "after key " << n;
    EXPECT_EQ(after.row, steps[n].row) << "after key " << n;
    const std::uint8_t top = DisplayOrder()[static_cast<std::size_t>(steps[n].top - 1)];
    const std::string top_row = top == kSeparator ? std::string(80, '\xcd') : std::string(CommandName(top));
    EXPECT_EQ(after.Row(4).substr(0, top_row.size()), top_row) << "after key " << n;
    EXPECT_EQ(after.Row(3), count) << "after key " << n;
    // Only the marked fields are in the alert attribute.
    EXPECT_EQ(after.Attribute(after.column, after.row), screen::Colours().alert) << "after key " << n;
  }
}

TEST_F(FullScreenEditorTest, TabWithoutMarksDoesNothing) {
  const std::vector<Snapshot> seen = Run({X(80), kTab, kShiftTab});
  for (std::size_t n = 1; n < seen.size(); ++n) {
    EXPECT_EQ(seen[n].row, 5) << n;
    EXPECT_EQ(seen[n].column, 31) << n;
    EXPECT_EQ(seen[n].Row(3), TextInRule("")) << n;
  }
}

TEST_F(FullScreenEditorTest, TheCountFollowsTheMarksUntilNoneIsLeft) {
  Mark(0, false);
  Mark(174, false);
  Mark(208, false);
  const std::string two = TextInRule("2 slots marked and 1 not shown; Tab moves to the next, Shift-Tab back");
  // The other slot's mark stays until W checks again, and row 3 says so.
  const std::string one = TextInRule("1 slot marked and 1 not shown (W checks again); Tab, Shift-Tab move");
  // Character left is given 7: its mark goes. Enter alone on Help menu keeps
  // its mark. R brings back the defaults, which hold no marks.
  const std::vector<Snapshot> seen =
      Run({kEnter, K('C'), K('7'), kEnter, kTab, kEnter, kEnter, K('R')});
  EXPECT_EQ(seen[0].Row(3), two);
  EXPECT_EQ(seen[4].Row(3), one);  // after the edit
  EXPECT_EQ(seen[5].row, 4 + 217 - 211);  // Tab: Help menu, position 217
  EXPECT_EQ(seen[7].Row(3), one);
  EXPECT_EQ(seen[8].Row(3), TextInRule(""));
  EXPECT_EQ(Commands()[174].primary.conflict, 0);
}

// After a refused W the first Tab goes to the slot changed last, however
// many marked slots lie before it; the next Tabs go on from there.
TEST_F(FullScreenEditorTest, TheFirstTabAfterACheckGoesToTheSlotChangedLast) {
  // Before the check: Help menu (position 217) is given 7.
  std::vector<KeyEvent> to_help_menu = {X(79)};
  for (int n = 0; n < 248 - 217; ++n) to_help_menu.push_back(X(72));
  to_help_menu.insert(to_help_menu.end(), {X(75), kEnter, K('C'), K('7'), kEnter});
  Run(to_help_menu);
  ASSERT_EQ(Commands()[174].primary.keys, "7");
  // The check marks it, and slots before it.
  Mark(0, false);
  Mark(62, false);  // Set marker 0, position 34
  Mark(174, false);
  const std::string marked = TextInRule("3 slots marked; Tab moves to the next, Shift-Tab back");
  struct Case {
    const char* name;
    std::vector<KeyEvent> keys;
    int column, row;  // after the last key
  };
  const Case cases[] = {
      {"first Tab", {kTab}, 31, 4 + 217 - 211},
      {"second Tab: on round the list", {kTab, kTab}, 31, 4},
      {"first Tab from the other column", {K(4), kTab}, 31, 4 + 217 - 211},
      {"Shift-Tab first: the one before", {kShiftTab}, 31, 4 + 217 - 211},
      {"a Tab after Shift-Tab: the next", {kShiftTab, kShiftTab, kShiftTab, kTab}, 31, 4 + 34 - 22},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<Snapshot> seen = Run(c.keys);
    ASSERT_EQ(seen.size(), c.keys.size() + 1);
    EXPECT_EQ(seen.back().column, c.column);
    EXPECT_EQ(seen.back().row, c.row);
    EXPECT_EQ(seen.back().Row(3), marked);
  }
  // Where the cursor stands on it already, Tab goes on to the next.
  const std::vector<Snapshot> seen = Run({kTab, kTab});
  EXPECT_EQ(seen[2].row, 4);
  EXPECT_EQ(seen[2].column, 31);
}

}  // namespace
}  // namespace keyboard

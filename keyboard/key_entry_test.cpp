#include "keyboard/key_entry.h"

#include <gtest/gtest.h>

#include <vector>

#include "keyboard/full_screen_editor.h"
#include "keyboard/key_names.h"
#include "keyboard/keyboard_test_support.h"
#include "pc/console.h"
#include "pc/keyboard_status.h"
#include "pc/keystroke.h"

namespace keyboard {
namespace {

using pc::KeyEvent;
using testing::Bytes;

KeyEvent K(int code) { return KeyEvent::Key(static_cast<std::uint8_t>(code)); }
KeyEvent X(int scan) { return KeyEvent::Extended(static_cast<std::uint8_t>(scan)); }
const KeyEvent kScrollLock = KeyEvent::ScrollLock();
const KeyEvent kEnd = KeyEvent::End();

struct EntryCase {
  const char* what;
  std::string start;
  std::vector<KeyEvent> keys;
  std::string result;
  bool quit;
};

class KeyEntryTest : public testing::KeyboardTest {
 protected:
  void Script(const std::vector<KeyEvent>& keys) {
    for (const KeyEvent& key : keys) Host().Push(key);
  }
};

TEST_F(KeyEntryTest, CommandAndLiteralMode) {
  const EntryCase cases[] = {
      {"letters are ignored, digits, control and extended keys appended", "",
       {K('a'), K('5'), K(11), X(59), K(13)}, Bytes({'5', 11, 0, 59}), false},
      {"F1 fits behind four bytes, not behind five", "",
       {K('1'), K('2'), K('3'), K('4'), K('5'), X(59), K('6'), K('7'), K(13)}, "123456", false},
      {"F1 fills the last two bytes", "",
       {K('1'), K('2'), K('3'), K('4'), X(59), K('5'), K(13)}, Bytes({'1', '2', '3', '4', 0, 59}), false},
      {"Backspace takes an extended key whole", "\x01", {X(59), K(8), K(13)}, "\x01", false},
      {"Backspace after a literal letter takes only the letter", "",
       {K(11), kScrollLock, K('B'), kScrollLock, K(8), K(13)}, "\x0b", false},
      {"Backspace on nothing", "", {K(8), K(8), K('9'), K(13)}, "9", false},
      {"C clears, in either case", Bytes({0, 60}), {K('1'), K('c'), K('2'), K(13)}, "2", false},
      {"R restores the sequence the entry began with", "\x0b",
       {K('C'), K('5'), K('r'), K(13)}, "\x0b", false},
      {"Esc keeps what was typed and quits", "", {K('5'), K(27)}, "5", true},
      {"punctuation, blanks and high characters are ignored, Ctrl-Backspace is not", "",
       {K(' '), K('/'), K(':'), K('~'), K(0xE6), K(127), K('0'), K(13)}, "\x7f" "0", false},
      {"literal mode takes Enter, Esc, Backspace, letters and extended keys", "",
       {kScrollLock, K(13), K(27), K(8), K('a'), X(72), kScrollLock, K(13)},
       Bytes({13, 27, 8, 'a', 0, 72}), false},
      {"literal mode keeps to six bytes", "",
       {kScrollLock, K('a'), K('b'), K('c'), K('d'), K('e'), X(59), K('f'), K('g'), kScrollLock, K(13)},
       "abcdef", false},
      {"the chord between two keys switches the mode for the second", "",
       {K('1'), kScrollLock, K('c'), kScrollLock, K('c'), K('2'), K(13)}, "2", false},
      {"the end of the input ends the entry in literal mode too", "",
       {kScrollLock, K('a'), kEnd}, "a", true},
      {"the end of the input ends it in command mode", "x", {K('5'), kEnd}, "x5", true},
  };
  for (const EntryCase& c : cases) {
    Reset();
    KeySlot slot{0, 0, c.start, 31, 52};
    Script(c.keys);
    bool quit = false;
    const bool changed = EnterKeySequence(5, slot, quit);
    EXPECT_EQ(slot.keys, c.result) << c.what;
    EXPECT_EQ(quit, c.quit) << c.what;
    EXPECT_EQ(changed, c.result != c.start) << c.what;
    // The field shows the result, the mode indicator is gone again.
    const std::string row = pc::testing::ScreenRow(5);
    EXPECT_EQ(row.substr(30), KeyNames(slot.keys).substr(0, 22)) << c.what;
    EXPECT_EQ(pc::testing::ScreenRow(1).find("Literal"), std::string::npos) << c.what;
    EXPECT_EQ(pc::testing::ScreenRow(1).find("Command"), std::string::npos) << c.what;
  }
}

TEST_F(KeyEntryTest, ScrollLockStateIsReadBeforeEveryKeyEvenWhenKeysWait) {
  // All keys are there before the entry starts, as on standard input.
  pc::FlipScrollLockState();
  Script({K('x'), kScrollLock, K('x'), K(13)});
  KeySlot slot{0, 0, {}, 57, 79};
  bool quit = false;
  EnterKeySequence(4, slot, quit);
  EXPECT_EQ(slot.keys, "x");
  EXPECT_FALSE(pc::ScrollLockState());
}

TEST_F(KeyEntryTest, FieldIsCutToItsWidth) {
  KeySlot slot{0, 0, std::string(6, '\x7f'), 31, 52};
  ShowKeyField(screen::Colours().text, 7, slot);
  EXPECT_EQ(pc::testing::ScreenRow(7).substr(30), KeyNames(slot.keys).substr(0, 22));
  EXPECT_EQ(pc::console::WhereX(), 53);
  slot.keys = Bytes({0, 59});
  ShowKeyField(screen::Colours().text, 7, slot);
  EXPECT_EQ(pc::testing::ScreenRow(7).substr(30), "<F1>");
  EXPECT_EQ(pc::console::WhereX(), 35);
}

TEST_F(KeyEntryTest, WaitingForAKeyTakesAnExtendedKeyWhole) {
  Script({X(31), K('7')});
  WaitForKeystroke();
  EXPECT_EQ(pc::console::ReadKey(0), '7');
}

TEST_F(KeyEntryTest, AnEditSetsOrClearsTheMarks) {
  // Changed: the conflict mark goes, the changed mark is set.
  KeySlot slot{0, 1, "\x01", 31, 52};
  Script({K('C'), K('5'), K(13)});
  EditKeyField(6, slot);
  EXPECT_EQ(slot.changed, 1);
  EXPECT_EQ(slot.conflict, 0);
  // Opened and left with Enter: the changed mark goes, a conflict mark stays.
  slot = KeySlot{1, 1, "\x01", 31, 52};
  Script({K(13)});
  EditKeyField(6, slot);
  EXPECT_EQ(slot.changed, 0);
  EXPECT_EQ(slot.conflict, 1);
  EXPECT_EQ(slot.keys, "\x01");
  // Esc ends the edit and keeps what was typed.
  Script({K('9'), K(27)});
  EditKeyField(6, slot);
  EXPECT_EQ(slot.keys, "\x01" "9");
  EXPECT_EQ(slot.changed, 1);
  EXPECT_EQ(pc::testing::ScreenRow(2).substr(7), "\x18-\x19-scroll  PgUp-PgDn-page  \x11\xd9-modify  R-restore defaults  ESC-exit");
}

TEST_F(KeyEntryTest, NavigationKeys) {
  struct NavCase {
    std::vector<KeyEvent> keys;
    std::uint8_t result;
  };
  const NavCase cases[] = {
      {{X(71)}, 20}, {{X(72)}, 5}, {{X(73)}, 18}, {{X(75)}, 19}, {{X(77)}, 4},
      {{X(79)}, 2}, {{X(80)}, 24}, {{X(81)}, 3},
      // Other extended keys are skipped, whatever their scan code: Alt-T (20),
      // Alt-I (23), F9 (67, the code of C), Ins (82, the code of R).
      {{X(20), X(23), X(67), X(82), K('r')}, 'R'},
      {{K('x'), K('7'), K(7), K('c')}, 'C'},
      {{K(23)}, 23}, {{K(26)}, 26}, {{K(13)}, 13}, {{K(27)}, 27}, {{K(1)}, 1}, {{K(6)}, 6}, {{K(8)}, 8},
      {{K('q'), kEnd}, 27},
  };
  for (const NavCase& c : cases) {
    Reset();
    Script(c.keys);
    EXPECT_EQ(ReadNavigationKey(), c.result);
  }
}

}  // namespace
}  // namespace keyboard

/*
 * Checks key entry, slot marks, navigation keys and the whole editor screen by queueing keystrokes
 * and then reading the simulated screen back. The keys are queued before the function under test
 * runs, so a script has to end with something that makes that function return: Enter in command
 * mode, Esc or the end of input. Most results are read from the slot, the cursor and the video
 * cells once the call is over. Two tests swap in a host that records cells at every wait, because
 * the prompt and the field colour of a running edit are replaced when it finishes.
 */
#include "keyboard/key_entry.h"

#include <gtest/gtest.h>

#include <vector>

#include "keyboard/full_screen_editor.h"
#include "keyboard/key_names.h"
#include "keyboard/keyboard_test_support.h"
#include "pc/console.h"
#include "pc/keyboard_status.h"
#include "pc/keystroke.h"
#include "pc/video_memory.h"
#include "screen/installer_screen.h"

namespace keyboard {
namespace {

using pc::KeyEvent;
using testing::Bytes;
using testing::K;
using testing::X;

const KeyEvent kScrollLock = KeyEvent::ScrollLock();
const KeyEvent kEnd = KeyEvent::End();

// One scripted edit: the sequence in the slot beforehand, the keys typed, and the sequence and
// quit flag expected afterwards. The function's return value has no field here, since the test
// derives it by comparing result with start.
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

// The six-byte limit counts bytes, not keys. With 1 to 5 typed, F1 needs two more bytes and would
// make seven, so it is dropped whole; 6 still fits as the sixth byte and 7 is dropped, which
// leaves "123456". With 1 to 4 typed, F1 brings the length to exactly six.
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
    // The fixture is set up once for the whole test, so the loop has to restart the shared screen
    // and key state itself for every case.
    Reset();
    // The initialisers are the changed mark, the conflict mark, the keys and the first and last
    // screen column of the field.
    KeySlot slot{0, 0, c.start, 31, 52};
    Script(c.keys);
    bool quit = false;
    const bool changed = EnterKeySequence(5, slot, quit);
    EXPECT_EQ(slot.keys, c.result) << c.what;
    EXPECT_EQ(quit, c.quit) << c.what;
    // Changed means different from the sequence on entry, not that something was typed: the R case
    // clears, types 5 and restores "\x0b", and has to report false.
    EXPECT_EQ(changed, c.result != c.start) << c.what;
    // The field shows the result, the mode indicator is gone again.
    const std::string row = pc::testing::ScreenRow(5);
    // Column 31 is index 30, and the field holds 52 - 31 + 1 = 22 characters. ScreenRow drops
    // trailing blanks, so a case that ends with an empty sequence would leave a row shorter than
    // 30 and make substr throw.
    EXPECT_EQ(row.substr(30), KeyNames(slot.keys).substr(0, 22)) << c.what;
    EXPECT_EQ(pc::testing::ScreenRow(1).find("Literal"), std::string::npos) << c.what;
    EXPECT_EQ(pc::testing::ScreenRow(1).find("Command"), std::string::npos) << c.what;
  }
}

TEST_F(KeyEntryTest, ScrollLockStateIsReadBeforeEveryKeyEvenWhenKeysWait) {
  // All keys are there before the entry starts, as on standard input.
  pc::FlipScrollLockState();
  // Scroll Lock is on at the start, so the first x is taken literally; the chord turns it off, the
  // second x is ignored as a command-mode letter and Enter accepts. Reading the state once at the
  // start would store both x's and the Enter, and applying the chord before the first key would
  // store nothing.
  Script({K('x'), kScrollLock, K('x'), K(13)});
  KeySlot slot{0, 0, {}, 57, 79};
  bool quit = false;
  EnterKeySequence(4, slot, quit);
  EXPECT_EQ(slot.keys, "x");
  EXPECT_FALSE(pc::ScrollLockState());
}

TEST_F(KeyEntryTest, FieldIsCutToItsWidth) {
  // Six Ctrl-Backspaces read as 6 * 9 = 54 characters, far more than the 22 columns, so the third
  // name is cut after "<Ctr".
  KeySlot slot{0, 0, std::string(6, '\x7f'), 31, 52};
  ShowKeyField(screen::Colours().text, 7, slot);
  EXPECT_EQ(pc::testing::ScreenRow(7).substr(30), KeyNames(slot.keys).substr(0, 22));
  // One column behind the full field: 31 + 22.
  EXPECT_EQ(pc::console::WhereX(), 53);
  slot.keys = Bytes({0, 59});
  // Drawn over the longer text on purpose: the padding has to wipe the 18 old characters behind
  // "<F1>".
  ShowKeyField(screen::Colours().text, 7, slot);
  EXPECT_EQ(pc::testing::ScreenRow(7).substr(30), "<F1>");
  // The cursor follows the text, not the padding: 31 + 4.
  EXPECT_EQ(pc::console::WhereX(), 35);
}

TEST_F(KeyEntryTest, WaitingForAKeyTakesAnExtendedKeyWhole) {
  // An extended key arrives as a zero and then its scan code. If only the zero were dropped, the
  // next read would give 31 instead of '7'.
  Script({X(31), K('7')});
  WaitForKeystroke();
  EXPECT_EQ(pc::console::ReadKey(0), '7');
}

// Three edits of one slot variable in a row. The marks after an edit depend on whether the
// sequence now differs from the one the edit began with, so the changed mark can be cleared as
// well as set, while the conflict mark goes only when the keys really changed.
TEST_F(KeyEntryTest, AnEditSetsOrClearsTheMarks) {
  // Changed: the conflict mark goes, the changed mark is set.
  KeySlot slot{0, 1, "\x01", 31, 52};
  Script({K('C'), K('5'), K(13)});
  EditKeyField(6, 0, slot);
  EXPECT_EQ(slot.changed, 1);
  EXPECT_EQ(slot.conflict, 0);
  // Opened and left with Enter: the changed mark goes, a conflict mark stays.
  slot = KeySlot{1, 1, "\x01", 31, 52};
  Script({K(13)});
  EditKeyField(6, 0, slot);
  EXPECT_EQ(slot.changed, 0);
  EXPECT_EQ(slot.conflict, 1);
  EXPECT_EQ(slot.keys, "\x01");
  // Esc ends the edit and keeps what was typed.
  Script({K('9'), K(27)});
  EditKeyField(6, 0, slot);
  // The literal is split because a hex escape runs on through hex digits: "\x019" would be the
  // single byte 0x19.
  EXPECT_EQ(slot.keys, "\x01" "9");
  EXPECT_EQ(slot.changed, 1);
  // Leaving with Esc also has to bring the navigation help back in place of the editing help.
  // Index 7 is column 8, where that text starts.
  EXPECT_EQ(pc::testing::ScreenRow(2).substr(7), "\x18-\x19-scroll  PgUp-PgDn-page  \x11\xd9-modify  R-restore defaults  ESC-exit");
}

// ReadNavigationKey folds the cursor keys into control codes, so its caller handles a single byte:
// Up, scan code 72, comes back as 5 (Ctrl-E) and PgDn, 81, as 3 (Ctrl-C). Letters come back in
// upper case, keys without a meaning are skipped until one counts, and the end of input reads as
// Esc (27) so that the caller leaves. Shift-Tab gives 128 + 15 = 143, a value the ordinary key 143
// must not produce.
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
      // Tab, and Shift-Tab as 128 plus its scan code; the ordinary key of
      // that code, and Ctrl-O (15), are skipped.
      {{K(9)}, 9}, {{K(143), K(15), X(15)}, 143},
  };
  for (const NavCase& c : cases) {
    Reset();
    Script(c.keys);
    EXPECT_EQ(ReadNavigationKey(), c.result);
  }
}

// Keys from a script; at every wait it notes the mode indicator's seven
// cells on row 1 and the help row, as they stand while a key is awaited.
class WatchingHost final : public pc::testing::FakeHost {
 public:
  explicit WatchingHost(const std::vector<KeyEvent>& keys) {
    for (const KeyEvent& key : keys) Push(key);
  }
  // The screen is recorded before the event is handed out, so a record shows what the user sees
  // while the program waits, not the effect of the key that follows. The base class still supplies
  // the events, in script order.
  pc::KeyEvent NextEvent(int timeout_ms) override {
    Seen seen;
    for (int column = 70; column <= 76; ++column) {
      seen.indicator += static_cast<char>(pc::Video().Character(column, 1));
    }
    // One cell stands for the indicator's colour here; the test checks both of its ends after the
    // edit.
    seen.indicator_attribute = pc::Video().Attribute(70, 1);
    seen.help = pc::testing::ScreenRow(2);
    seen.help_attribute = pc::Video().Attribute(1, 2);
    seen_.push_back(seen);
    return FakeHost::NextEvent(timeout_ms);
  }

  // Declared ahead of SeenRows and seen_, which need the type; the body of NextEvent may use it
  // earlier because member bodies are compiled with the whole class known.
  struct Seen {
    std::string indicator, help;
    std::uint8_t indicator_attribute = 0, help_attribute = 0;
  };
  const std::vector<Seen>& SeenRows() const { return seen_; }

 private:
  std::vector<Seen> seen_;
};

// 70 characters, which leaves (80 - 70) / 2 = 5 blanks on the left and puts the start at column 6.
const std::string kEditingHelp =
    "\x1b-backspace  C-clear  R-restore  \x11\xd9-accept edit  <Scroll Lock> literal";
// 67 characters leave 13 blanks; the odd one goes to the left, so 7 stand in front and the text
// covers columns 8 to 74.
const std::string kNavigationHelp =
    "\x18-\x19-scroll  PgUp-PgDn-page  \x11\xd9-modify  R-restore defaults  ESC-exit";

TEST_F(KeyEntryTest, TheModeIndicatorAndTheEditingHelpLineDuringAnEdit) {
  const screen::ColourSet& colours = screen::Colours();
  // A patterned title row makes the restoring visible. On a blank row, wiping the indicator with
  // blanks would look the same as putting the old cells back.
  screen::WriteAt(std::string(80, '\xcd'), 1, 1, colours.heading);
  // The second chord is needed: in literal mode the closing Enter would be stored as a keystroke
  // and the edit would go on.
  WatchingHost host({K('5'), kScrollLock, K('a'), kScrollLock, K(13)});
  pc::SetHost(&host);
  KeySlot slot{0, 0, {}, 57, 79};
  EditKeyField(9, 0, slot);
  // The watching host is a local object, so the fixture's host goes back in before it is
  // destroyed.
  pc::SetHost(&Host());

  bool command = false, literal = false;
  for (const WatchingHost::Seen& seen : host.SeenRows()) {
    // The editing help line, centred from column 6 in the field attribute.
    EXPECT_EQ(seen.help, std::string(5, ' ') + kEditingHelp);
    EXPECT_EQ(seen.help_attribute, colours.field);
    if (seen.indicator == "Command") command = true;
    if (seen.indicator == "Literal") literal = true;
    // A wait may find something other than a mode word in these cells, so a single record proves
    // nothing about the indicator. The two flags require that both words were seen at some wait.
    if (seen.indicator == "Command" || seen.indicator == "Literal") {
      EXPECT_EQ(seen.indicator_attribute, colours.text);
    }
  }
  EXPECT_TRUE(command);
  EXPECT_TRUE(literal);
  EXPECT_EQ(slot.keys, "5a");
  // Afterwards: the title row whole again, the navigation help line from column 8.
  EXPECT_EQ(pc::testing::ScreenRow(1), std::string(80, '\xcd'));
  // The characters alone would not reveal cells left in the indicator's colour.
  EXPECT_EQ(pc::Video().Attribute(70, 1), colours.heading);
  EXPECT_EQ(pc::Video().Attribute(76, 1), colours.heading);
  EXPECT_EQ(pc::testing::ScreenRow(2), std::string(7, ' ') + kNavigationHelp);
  // Both edges of the row and both ends of the help text, so the heading colour covers the blanks
  // as well.
  for (const int column : {1, 8, 74, 80}) EXPECT_EQ(pc::Video().Attribute(column, 2), colours.heading);
  // The changed field in the bright attribute over its 23 columns.
  EXPECT_EQ(pc::testing::ScreenRow(9), std::string(56, ' ') + "5a");
  for (const int column : {57, 79}) EXPECT_EQ(pc::Video().Attribute(column, 9), colours.bright);
}

TEST_F(KeyEntryTest, TheFieldBeingTypedIsInTheFieldAttribute) {
  const screen::ColourSet& colours = screen::Colours();
  struct Cell {
    std::uint8_t first, last;
  };
  std::vector<Cell> seen;
  // A local class cannot use the enclosing function's automatic variables, so the vector comes in
  // by reference and outlives the host.
  class FieldHost final : public pc::testing::FakeHost {
   public:
    explicit FieldHost(std::vector<Cell>& seen) : seen_(seen) { Push(K('7')).Push(K(13)); }
    pc::KeyEvent NextEvent(int timeout_ms) override {
      // First and last column of the field on row 6; a colour that covered only the typed text
      // would miss column 52.
      seen_.push_back({pc::Video().Attribute(31, 6), pc::Video().Attribute(52, 6)});
      return FakeHost::NextEvent(timeout_ms);
    }

   private:
    std::vector<Cell>& seen_;
  } host(seen);
  pc::SetHost(&host);
  KeySlot slot{0, 0, "\x01", 31, 52};
  bool quit = false;
  EXPECT_TRUE(EnterKeySequence(6, slot, quit));
  pc::SetHost(&Host());
  // Without this, the loop below would pass on an empty vector and check nothing.
  ASSERT_FALSE(seen.empty());
  for (const Cell& cell : seen) {
    EXPECT_EQ(cell.first, colours.field);
    EXPECT_EQ(cell.last, colours.field);
  }
  EXPECT_EQ(pc::testing::ScreenRow(6).substr(30), "<CtrlA>7");
}

TEST_F(KeyEntryTest, TheEditorScreenTextsPositionsAndAttributes) {
  const screen::ColourSet& colours = screen::Colours();
  // The first two slots are both marked changed and the second is in conflict too, which shows
  // that conflict outranks change in the colour.
  Commands()[0].primary = KeySlot{1, 0, "\x13", 31, 52};  // changed: bright
  Commands()[0].secondary = KeySlot{1, 1, std::string(6, '\x7f'), 57, 79};  // in conflict: alert
  Commands()[1].primary = KeySlot{0, 0, Bytes({0, 59}), 31, 52};  // plain text
  Script({K(27)});
  FullScreenKeyEditor();

  EXPECT_EQ(pc::testing::ScreenRow(2), std::string(7, ' ') + kNavigationHelp);
  EXPECT_EQ(pc::Video().Attribute(8, 2), colours.heading);
  // The rule on row 3 counts the one marked slot.
  EXPECT_EQ(pc::testing::ScreenRow(3), std::string(13, '\xcd') +
                                           " 1 slot marked; Tab moves to the next, Shift-Tab back " +
                                           std::string(13, '\xcd'));
  EXPECT_EQ(pc::Video().Attribute(1, 3), colours.heading);
  EXPECT_EQ(pc::Video().Attribute(80, 3), colours.heading);

  // Name from column 1, "P:" at 28, the primary at 31-52, "S:" at 54, the
  // secondary at 57-79 cut to its 23 columns.
  const std::string row4 = pc::testing::ScreenRow(4);
  EXPECT_EQ(row4, "Character left             P: <CtrlS>                S: " +
                      KeyNames(std::string(6, '\x7f')).substr(0, 23));
  struct AttributeAt {
    int column, row;
    std::uint8_t attribute;
  };
  // The cells come in pairs on either side of a border, such as 30 and 31, 52 and 53, 56 and 57,
  // 79 and 80, so a field coloured one column too wide or too narrow is noticed.
  const AttributeAt cells[] = {
      {1, 4, colours.heading},  {27, 4, colours.heading}, {28, 4, colours.heading},
      {30, 4, colours.heading}, {31, 4, colours.bright},  {52, 4, colours.bright},
      {53, 4, colours.heading}, {54, 4, colours.heading}, {56, 4, colours.heading},
      {57, 4, colours.alert},   {79, 4, colours.alert},   {80, 4, colours.heading},
      {31, 5, colours.text},    {52, 5, colours.text},    {57, 5, colours.text},
      {1, 20, colours.heading}, {80, 20, colours.heading}, {80, 25, colours.heading},
  };
  for (const AttributeAt& cell : cells) {
    EXPECT_EQ(pc::Video().Attribute(cell.column, cell.row), cell.attribute)
        << "column " << cell.column << " row " << cell.row;
  }
  // Position n stands on row n + 3, so the 22 rows from 4 to 25 hold positions 1 to 22.
  EXPECT_EQ(pc::testing::ScreenRow(5).substr(0, 34), "Character right            P: <F1>");
  // Position 17, the first separator, stands on row 20; position 22 on row 25.
  EXPECT_EQ(pc::testing::ScreenRow(20), std::string(80, '\xcd'));
  EXPECT_EQ(pc::testing::ScreenRow(25).substr(0, 29), "Top of block               P:");
}

TEST_F(KeyEntryTest, ACursorThatRestsOnASeparatorStandsInItsColumn) {
  // Down 16 times from position 1 reaches the separator at position 17 on
  // row 20; Right takes the secondary column; Enter there opens nothing.
  for (int n = 0; n < 16; ++n) Host().Extended(80);
  Host().Extended(77);  // secondary column
  Host().Keys("\r");    // Enter on a separator does nothing
  // Esc has to reach the editor itself. Had Enter opened an edit on the separator, this Esc would
  // end that edit instead.
  Host().Push(K(27));
  FullScreenKeyEditor();
  EXPECT_EQ(pc::console::WhereY(), 20);
  // Column 57 is where the secondary field starts, although a separator row has no field to show
  // there.
  EXPECT_EQ(pc::console::WhereX(), 57);
  EXPECT_EQ(pc::testing::ScreenRow(20), std::string(80, '\xcd'));
}

}  // namespace
}  // namespace keyboard

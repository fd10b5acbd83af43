/*
 * Runs the keyboard configuration and fast entry from scripted keys and checks the screen, the
 * command tables and the bytes of a sample executable. Open has to come before ConfigureKeyboard:
 * it writes the sample to a scratch folder, opens it and puts the recording host in place of the
 * fixture's own. Messages that vanish at a key press are checked through that host's notes, while
 * what stays is read from video memory after the run. The FastEntryTest cases use no executable
 * and set the slots in Commands() directly.
 */
#include "keyboard/configure_keyboard.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "install_base/editor_executable.h"
#include "keyboard/command_table.h"
#include "keyboard/fast_entry.h"
#include "keyboard/key_names.h"
#include "keyboard/keyboard_layout.h"
#include "keyboard/keyboard_test_support.h"
#include "pc/host.h"
#include "pc/video_memory.h"
#include "screen/installer_screen.h"
#include "tools/sample_executable.h"

namespace keyboard {
namespace {

using installer::testing::ReadBytes;
using installer::testing::ScratchFolder;
using installer::testing::WriteBytes;
using pc::KeyEvent;

// Keys from a script; at every wait it notes what rows 1 and 2 show, so that
// messages that a key takes away again can be seen.
class RecordingHost final : public pc::testing::FakeHost {
 public:
  // The rows are noted before the base class hands out the key, so each note is what the user sees
  // while the program waits. A note taken after the key would come too late for nothing but the
  // last screen: ShowUntilKey puts the title back as soon as its key arrives.
  KeyEvent NextEvent(int timeout_ms) override {
    seen_.push_back(pc::testing::ScreenRow(1));
    seen_.push_back(pc::testing::ScreenRow(2));
    first_rows_.emplace_back(pc::testing::ScreenRow(1), pc::Video().Attribute(1, 1));
    return FakeHost::NextEvent(timeout_ms);
  }
  // Row 1 showed the text with its first cell in the attribute.
  bool SawOnRow1(const std::string& row, std::uint8_t attribute) const {
    // Text and attribute must come from the same wait; a match of the text at one wait and of the
    // colour at another does not count.
    for (const auto& [text, first] : first_rows_) {
      if (text == row && first == attribute) return true;
    }
    return false;
  }
  bool Saw(const std::string& row) const {
    for (const std::string& s : seen_) {
      if (s == row) return true;
    }
    return false;
  }

 private:
  std::vector<std::string> seen_;
  std::vector<std::pair<std::string, std::uint8_t>> first_rows_;
};

// The title fills the row: 30 rule characters, 20 for the text with its blanks, and 30 more make
// 80 columns.
const std::string kTitle = [] {
  const std::string rules(30, '\xcd');
  return rules + " Installing: QV.EXE " + rules;
}();

class ConfigureKeyboardTest : public testing::KeyboardTest {
 protected:
  void Open(const tools::SampleOptions& options = {}) {
    sample_ = tools::BuildSampleExecutable(options);
    WriteBytes("QV.EXE", sample_.bytes);
    installer::OpenEditorExecutable("QV.EXE", "3.0 ");
    pc::SetHost(&keys_);
  }
  // The file is closed while folder_ still exists, since members are destroyed only after
  // TearDown. Some tests have closed the executable themselves, so this may be a second close.
  void TearDown() override {
    installer::CloseEditorExecutable();
    testing::KeyboardTest::TearDown();
  }

  ScratchFolder folder_;
  tools::SampleExecutable sample_;
  RecordingHost keys_;
};

TEST_F(ConfigureKeyboardTest, LoadModeFillsTheTablesAndAsksNothing) {
  Open();
  ConfigureKeyboard(ConfigureMode::kLoad);
  EXPECT_EQ(Commands()[174].primary.keys, tools::KeySequence("F1"));
  EXPECT_EQ(Commands()[0].secondary.keys, tools::KeySequence("Lft"));
  EXPECT_EQ(DefaultsCopy()[174].primary.keys, tools::KeySequence("F1"));
  // The title belongs on row 1 and the fast entry question on row 3; load mode returns before the
  // question and shows neither. No keys are scripted for this run.
  EXPECT_EQ(pc::testing::ScreenRow(1), "");
  EXPECT_EQ(pc::testing::ScreenRow(3), "");
}

TEST_F(ConfigureKeyboardTest, AConflictIsShownAndTheEditorComesBack) {
  Open();
  // No fast entry; Character left gets F1, which the help menu has.
  keys_.Keys("\r\rC");
  keys_.Extended(59);
  // Enter ends the field, Esc leaves the editor for the W or Q prompt, and W starts the conflict
  // check.
  keys_.Keys("\r\x1bW");
  keys_.Keys("x");  // the key that takes the message away
  EXPECT_FALSE(ConfigureKeyboard(ConfigureMode::kInteractive));
  const screen::ColourSet& colours = screen::Colours();
  EXPECT_TRUE(keys_.SawOnRow1("Command conflicts found and marked. Press a key to correct...", colours.field));
  EXPECT_TRUE(keys_.SawOnRow1(kTitle, colours.heading));
  // Code 0 now differs from DefaultsCopy(), so it is tested against every other command; its F1
  // equals that of 174, and a clash marks both sides. The marks are still there at the end because
  // the second round quits with Q and runs no further check.
  EXPECT_EQ(Commands()[0].primary.conflict, 1);
  EXPECT_EQ(Commands()[174].primary.conflict, 1);
  // Back in the editor the field shows its mark; the input then ended with Q.
  EXPECT_EQ(pc::testing::ScreenRow(1), "QV.EXE V3.0 configuration aborted");
  // The line is written in the text attribute on a row cleared in the field attribute.
  EXPECT_EQ(pc::Video().Attribute(1, 1), colours.text);
  // The line has 6 + 2 + 4 + 21 = 33 characters, so column 33 is the last one written and column
  // 34 the first that only the clearing touched.
  EXPECT_EQ(pc::Video().Attribute(33, 1), colours.text);
  EXPECT_EQ(pc::Video().Attribute(34, 1), colours.field);
  EXPECT_EQ(pc::Video().Attribute(80, 1), colours.field);
  EXPECT_EQ(ReadBytes("QV.EXE"), sample_.bytes);
}

TEST_F(ConfigureKeyboardTest, ALayoutLongerThanTheListSizeIsNotWritten) {
  // Both sizes are above 0 on purpose: FitsTheArea accepts any layout when the size is 0, and no
  // message would appear.
  for (const std::uint16_t size : {1, 40}) {
    Reset();
    // A fresh host drops the rows noted in the pass before, which would otherwise satisfy the Saw
    // checks of this one.
    keys_ = RecordingHost{};
    tools::SampleOptions options;
    options.list_size = size;
    Open(options);
    // Enter declines fast entry, Esc leaves the editor and W passes the conflict check but not the
    // size check. Then x takes the message away, Esc leaves the editor again and q quits.
    keys_.Keys("\r\x1bWx\x1bq");
    EXPECT_FALSE(ConfigureKeyboard(ConfigureMode::kInteractive));
    // Measuring after the run gives the size the message named, since no key in the script changes
    // a binding after the check.
    const std::string needed = std::to_string(RebuiltListSize(Commands()));
    EXPECT_TRUE(keys_.Saw("Layout too long for QV.EXE: needs " + needed + " bytes of " +
                          std::to_string(size) + ". Press a key to correct..."));
    EXPECT_TRUE(keys_.Saw(kTitle));  // back in the editor after the key
    EXPECT_EQ(pc::testing::ScreenRow(1), "QV.EXE V3.0 configuration aborted");
    EXPECT_EQ(ReadBytes("QV.EXE"), sample_.bytes);
    // Each pass writes and opens its own QV.EXE, so this one has to be closed before the next
    // begins.
    installer::CloseEditorExecutable();
  }
}

TEST_F(ConfigureKeyboardTest, WWithoutChangesRewritesTheListInCodeOrder) {
  Open();
  keys_.Keys("n\x1bw");
  EXPECT_TRUE(ConfigureKeyboard(ConfigureMode::kInteractive));
  // The prompt itself ends in a blank; the expected row has none because ScreenRow leaves trailing
  // blanks out.
  EXPECT_TRUE(keys_.SawOnRow1("W to update QV.EXE and QV.HLP files, Q to quit without writing:",
                              screen::Colours().text));
  EXPECT_TRUE(keys_.SawOnRow1(kTitle, screen::Colours().heading));
  EXPECT_EQ(pc::testing::ScreenRow(1), "Updating QV.EXE...");
  EXPECT_EQ(pc::Video().Attribute(1, 1), screen::Colours().text);
  EXPECT_EQ(pc::Video().Attribute(80, 1), screen::Colours().text);
  EXPECT_EQ(pc::testing::ScreenRow(2), "");
  installer::CloseEditorExecutable();
  // The expected list is built by hand instead of with the code under test. Each filled slot gives
  // a length byte, its keys and the command code, primary before secondary, so F1 for code 174
  // becomes 2, 0, 59, 174. Empty slots give nothing.
  std::vector<std::uint8_t> list;
  for (const tools::KeyBinding& binding : tools::DefaultLayout()) {
    for (const std::string* keys : {&binding.primary, &binding.secondary}) {
      if (keys->empty()) continue;
      list.push_back(static_cast<std::uint8_t>(keys->size()));
      list.insert(list.end(), keys->begin(), keys->end());
      list.push_back(binding.code);
    }
  }
  std::vector<std::uint8_t> expected = sample_.bytes;
  const std::size_t at = sample_.area_offsets[static_cast<std::size_t>(tools::Area::kKeyboard)] + 2;
  // The list starts two bytes into the area. Zeroing 1024 bytes before the copy demands that
  // nothing of the old list remains behind the new one, and comparing the whole file shows that no
  // byte elsewhere changed.
  std::fill_n(expected.begin() + static_cast<std::ptrdiff_t>(at), 1024, 0);
  std::copy(list.begin(), list.end(), expected.begin() + static_cast<std::ptrdiff_t>(at));
  EXPECT_EQ(ReadBytes("QV.EXE"), expected);
}

TEST_F(ConfigureKeyboardTest, FastEntryLines) {
  Open();
  ConfigureKeyboard(ConfigureMode::kLoad);
  Commands()[0].primary.keys = std::string(6, '\x7f');  // a key text of 54 characters
  keys_.Keys("\r5\r");  // keep the primary, give the secondary "5"
  keys_.Keys("6\x1b");  // "6" for the next primary, then quit
  keys_.Keys("x");
  FastEntry();
  EXPECT_EQ(Commands()[0].primary.keys, std::string(6, '\x7f'));
  EXPECT_EQ(Commands()[0].secondary.keys, "5");
  EXPECT_EQ(Commands()[0].secondary.changed, 1);
  EXPECT_EQ(Commands()[0].primary.changed, 0);
  // Esc ends fast entry but does not throw away what was typed before it: EnterLineField stores
  // the keys first and then reports the quit, and FastEntry skips the secondary.
  EXPECT_EQ(Commands()[1].primary.keys, "6");
  EXPECT_EQ(Commands()[1].secondary.keys, tools::KeySequence("Rgt"));
  std::vector<std::string> rows;
  for (int row = 1; row <= 25; ++row) rows.push_back(pc::testing::ScreenRow(row));
  // Rows are joined with line ends so that a search cannot match across two rows and can demand
  // that nothing follows the typed key.
  const std::string text = [&] {
    std::string all;
    for (const std::string& r : rows) all += r + "\n";
    return all;
  }();
  EXPECT_NE(text.find("Press <Escape> to quit entering commands\n"), std::string::npos) << text;
  // The long key text pushes the field past the line's end; the field stays on screen.
  const std::string long_line =
      "Character left            ( Primary ): " + KeyNames(Commands()[0].primary.keys) + " ";
  // Name, label, key text and blank take 26 + 13 + 54 + 1 = 94 columns, so a single row can hold
  // only the first 80.
  EXPECT_NE(text.find(long_line.substr(0, 80)), std::string::npos) << text;
  // The key text is padded to 18 and followed by one blank: <Lft> has 5 characters and needs 14
  // blanks, <CtrlD> has 7 and needs 12.
  EXPECT_NE(text.find("Character left            (Secondary): <Lft>" + std::string(14, ' ') + "5\n"),
            std::string::npos) << text;
  EXPECT_NE(text.find("Character right           ( Primary ): <CtrlD>" + std::string(12, ' ') + "6\n"),
            std::string::npos) << text;
  EXPECT_NE(text.find("\nPress a key to invoke full screen key editor"), std::string::npos) << text;
  EXPECT_EQ(text.find("Character right           (Secondary)"), std::string::npos) << text;
}

class FastEntryTest : public testing::KeyboardTest {};

TEST_F(FastEntryTest, RestoreAndClearGiveBackTheEmptyFieldSoTheOldKeysStay) {
  struct Case {
    const char* what;
    std::string typed;
    std::string keys;
    // Decides the changed mark, the conflict mark and the colour of the field alike, since
    // EnterLineField sets all three in one branch.
    bool changed;
  };
  const Case cases[] = {
      {"Enter alone", "\r", "\x13", false},
      {"typed keys", "5\r", "5", true},
      {"typed, then R: back to the empty field", "5R\r", "\x13", false},
      {"C on the empty field", "C\r", "\x13", false},
      {"typed, Backspace over all of it", "56\b\b\r", "\x13", false},
  };
  for (const Case& c : cases) {
    Reset();
    Commands()[0].primary.keys = "\x13";
    // Set beforehand to show that only a stored entry clears the conflict mark; an entry without
    // keys leaves the slot as it was.
    Commands()[0].primary.conflict = 1;
    Host().Keys(c.typed).Keys("\x1b").Keys("x");  // Esc in the secondary ends fast entry
    FastEntry();
    const KeySlot& slot = Commands()[0].primary;
    EXPECT_EQ(slot.keys, c.keys) << c.what;
    EXPECT_EQ(slot.changed, c.changed ? 1 : 0) << c.what;
    EXPECT_EQ(slot.conflict, c.changed ? 0 : 1) << c.what;
    // Row 9: the line after the empty one, six instructions and another empty one.
    const std::string line = "Character left            ( Primary ): <CtrlS>" + std::string(11, ' ') + " ";
    std::string expected = line + (c.changed ? c.keys : "");
    while (expected.back() == ' ') expected.pop_back();
    EXPECT_EQ(pc::testing::ScreenRow(9), expected) << c.what;
    // The field spans columns 59 to 79: bright when typed, else plain text.
    const std::uint8_t attribute = c.changed ? screen::Colours().bright : screen::Colours().text;
    // The text before the field takes 26 + 13 + 18 + 1 = 58 columns, so the field starts at 59 and
    // reaches 20 further, to 79, within the limit of 80.
    for (const int column : {59, 79}) EXPECT_EQ(pc::Video().Attribute(column, 9), attribute) << c.what;
    EXPECT_EQ(pc::testing::ScreenRow(10).substr(0, 38), "Character left            (Secondary):") << c.what;
    // The secondary's line on row 10 is ended by EnterLineField, and FastEntry then leaves row 11
    // empty.
    EXPECT_EQ(pc::testing::ScreenRow(12), "Press a key to invoke full screen key editor") << c.what;
    EXPECT_TRUE(Commands()[1].primary.keys.empty()) << c.what;
  }
}

TEST_F(FastEntryTest, TypedKeysGetNoClashAnswerOnTheScreen) {
  // Help menu holds F1; F1 is typed for Character left, then Enter, then the
  // secondary is given Esc alone.
  Commands()[174].primary.keys = testing::Bytes({0, 59});
  class ScanningHost final : public pc::testing::FakeHost {
   public:
    KeyEvent NextEvent(int timeout_ms) override {
      for (int row = 1; row <= 25; ++row) {
        const std::string text = pc::testing::ScreenRow(row);
        // The prompt's own label "( Primary )" does not match, as it differs in case and has
        // blanks inside the brackets.
        if (text.find("(primary)") != std::string::npos || text.find("free") != std::string::npos) ++answers_;
      }
      ++waits_;
      return FakeHost::NextEvent(timeout_ms);
    }
    int answers_ = 0, waits_ = 0;
  } host;
  host.Extended(59).Keys("\r\x1b").Keys("x");
  pc::SetHost(&host);
  FastEntry();
  // The scanning host is local to this test, so the fixture's host goes back in before it is
  // destroyed.
  pc::SetHost(&Host());
  // F1, Enter, Esc and the closing x need four waits; without this check a run that never waited
  // would also count no answers.
  EXPECT_GE(host.waits_, 4);
  EXPECT_EQ(host.answers_, 0);
  // The clash with 174 does not stop the entry; finding it is left to CheckConflicts.
  EXPECT_EQ(Commands()[0].primary.keys, testing::Bytes({0, 59}));
}

}  // namespace
}  // namespace keyboard

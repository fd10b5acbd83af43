// qvinst's keyboard configuration driven as a user would: keys on standard
// input, the final screen on standard output, the executable checked byte
// for byte.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "pc/testing/program_run.h"
#include "pc/testing/scratch_dir.h"
#include "tools/sample_executable.h"

namespace {

using pc::testing::ProgramPath;
using pc::testing::RunProgram;
using pc::testing::RunResult;
using pc::testing::RunSpec;
using pc::testing::ScratchDir;

const std::string kEnter = "\r";
const std::string kEsc = "\x1b[27u";
const std::string kUp = "\x1b[A";
const std::string kDown = "\x1b[B";
const std::string kRight = "\x1b[C";
const std::string kHome = "\x1b[H";
const std::string kEnd = "\x1b[F";
const std::string kPgUp = "\x1b[5~";
const std::string kPgDn = "\x1b[6~";
const std::string kF1 = "\x1bOP";
const std::string kTab = "\t";
const std::string kShiftTab = "\x1b[Z";
const std::string kScrollLockChord = "\x1b\x13";
const std::string kRule = "\u2550";  // the double rule as the final screen shows it

std::string Rules(int count) {
  std::string rules;
  for (int n = 0; n < count; ++n) rules += kRule;
  return rules;
}

std::string Times(int count, const std::string& key) {
  std::string keys;
  for (int n = 0; n < count; ++n) keys += key;
  return keys;
}

std::string Padded(std::string text, std::size_t width) {
  text.resize(std::max(width, text.size()), ' ');
  return text;
}

// The row of the full-screen key editor as the final screen prints it.
std::string EditorRow(const std::string& name, const std::string& primary, const std::string& secondary) {
  std::string row = Padded(name, 27) + "P: " + Padded(primary, 23) + "S: " + secondary;
  while (!row.empty() && row.back() == ' ') row.pop_back();
  return row;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

struct Binding {
  int code;
  std::string primary, secondary;
};

// A layout (the default one unless given) with some bindings replaced, as
// the list the installer writes: ascending command codes, each primary
// before its secondary.
std::vector<std::uint8_t> RebuiltList(const std::vector<Binding>& changes = {},
                                      const std::vector<tools::KeyBinding>& layout = tools::DefaultLayout()) {
  std::vector<std::uint8_t> list;
  auto append = [&list](const std::string& keys, int code) {
    if (keys.empty()) return;
    list.push_back(static_cast<std::uint8_t>(keys.size()));
    list.insert(list.end(), keys.begin(), keys.end());
    list.push_back(static_cast<std::uint8_t>(code));
  };
  for (const tools::KeyBinding& binding : layout) {
    std::string primary = binding.primary, secondary = binding.secondary;
    for (const Binding& change : changes) {
      if (change.code == binding.code) primary = change.primary, secondary = change.secondary;
    }
    append(primary, binding.code);
    append(secondary, binding.code);
  }
  return list;
}

class KeyboardRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    sample_ = tools::BuildSampleExecutable(options_);
    dir_.Write("QV.EXE", std::string(sample_.bytes.begin(), sample_.bytes.end()));
    std::ifstream in(QV_SAMPLE_HELP_SOURCE, std::ios::binary);
    const std::string help{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    ASSERT_FALSE(help.empty());
    dir_.Write("QV.TXT", help);
  }

  RunResult Run(const std::string& keys) {
    RunSpec request;
    request.program = ProgramPath("qvinst");
    request.working_directory = dir_.path();
    request.stdin_bytes = keys;
    RunResult run = RunProgram(request);
    screen_ = Lines(run.stdout_bytes);
    return run;
  }

  // The final screen's row (1-based).
  std::string Row(int row) const {
    return row <= static_cast<int>(screen_.size()) ? screen_[static_cast<std::size_t>(row - 1)] : "";
  }

  std::string Executable() const { return dir_.Read("QV.EXE"); }

  // Byte for byte, reported by the first offset that differs.
  void ExpectExecutable(const std::string& expected) const {
    const std::string actual = Executable();
    EXPECT_EQ(actual.size(), expected.size());
    const auto diff = std::mismatch(actual.begin(), actual.end(), expected.begin(), expected.end());
    EXPECT_TRUE(diff.first == actual.end() && diff.second == expected.end())
        << "first difference at offset " << (diff.first - actual.begin());
  }
  std::string Original() const { return std::string(sample_.bytes.begin(), sample_.bytes.end()); }

  // The original with the list room rewritten: the list, then zeros up to N.
  std::string Written(const std::vector<std::uint8_t>& list) const {
    std::string bytes = Original();
    const std::size_t at = sample_.area_offsets[static_cast<std::size_t>(tools::Area::kKeyboard)] + 2;
    std::fill_n(bytes.begin() + static_cast<std::ptrdiff_t>(at), options_.list_size, '\0');
    std::copy(list.begin(), list.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at));
    return bytes;
  }

  void ExpectConfigured(const RunResult& run) {
    EXPECT_EQ(run.exit_code, 0) << run.stdout_bytes;
    EXPECT_NE(run.stdout_bytes.find("QV.EXE V3.0 successfully configured"), std::string::npos)
        << run.stdout_bytes;
  }

  void ExpectAborted(const RunResult& run) {
    EXPECT_EQ(run.exit_code, 0) << run.stdout_bytes;
    EXPECT_EQ(Row(1), "QV.EXE V3.0 configuration aborted") << run.stdout_bytes;
    ExpectExecutable(Original());
    EXPECT_FALSE(dir_.Exists("QV.HLP"));
  }

  tools::SampleOptions options_;
  tools::SampleExecutable sample_;
  ScratchDir dir_;
  std::vector<std::string> screen_;
};

TEST_F(KeyboardRunTest, WWithoutChangesWritesTheListBackInAscendingOrder) {
  const RunResult run = Run(kEnter + kEsc + "W");
  ExpectConfigured(run);
  ExpectExecutable(Written(RebuiltList()));
  EXPECT_NE(Executable(), Original());  // the sample's list is not in code order
}

TEST_F(KeyboardRunTest, QLeavesEveryFileUntouched) {
  // Character right gets a new secondary, then the user quits.
  const RunResult run = Run(kEnter + kDown + kRight + kEnter + "C5" + kEnter + kEsc + "Q");
  ExpectAborted(run);
  EXPECT_EQ(Row(5), EditorRow("Character right", "<CtrlD>", "5"));
  EXPECT_EQ(Row(2), "");
}

TEST_F(KeyboardRunTest, TheEndOfTheKeysQuits) {
  ExpectAborted(Run(kEnter + kDown + kEnter + "C7" + kEnter));
  ExpectAborted(Run("Y" + kEnter + "5"));  // inside fast entry
}

TEST_F(KeyboardRunTest, AConflictIsRefusedThenCorrected) {
  // Character left takes F1 from the help menu: refused, a key, then the
  // field is given 7 instead.
  const std::string conflict = kEnter + kEnter + "C" + kF1 + kEnter + kEsc + "W";
  const RunResult refused = Run(conflict);
  ExpectAborted(refused);
  EXPECT_EQ(Row(4), EditorRow("Character left", "<F1>", "<Lft>"));

  const RunResult corrected = Run(conflict + "x" + kEnter + "C7" + kEnter + kEsc + "W");
  ExpectConfigured(corrected);
  ExpectExecutable(Written(RebuiltList({{0, "7", tools::KeySequence("Lft")}})));
}

TEST_F(KeyboardRunTest, AnEqualSecondaryIsDroppedBeforeWriting) {
  const RunResult run = Run(kEnter + kRight + kEnter + "C\x13" + kEnter + kEsc + "W");
  ExpectConfigured(run);
  ExpectExecutable(Written(RebuiltList({{0, "\x13", ""}})));
}

TEST_F(KeyboardRunTest, ASecondaryPutBackToItsPrimaryDoesNotReportTheExecutablesOwnClash) {
  // The executable's layout: Character left has Ctrl-S twice, Scroll up has
  // Ctrl-S as well. Its secondary goes to F10 and back to Ctrl-S.
  options_.list_room = RebuiltList({{0, "\x13", "\x13"}, {6, "\x13", ""}});
  sample_ = tools::BuildSampleExecutable(options_);
  dir_.Write("QV.EXE", Original());
  const std::string f10 = "\x1b[21~";
  const RunResult run = Run(kEnter + kRight + kEnter + "C" + f10 + kEnter + kEnter + "C\x13" + kEnter +
                            kEsc + "W");
  ExpectConfigured(run);
  ExpectExecutable(Written(RebuiltList({{0, "\x13", ""}, {6, "\x13", ""}})));
}

TEST_F(KeyboardRunTest, FastEntryWithTypedKeysEnterAndEsc) {
  // Character left: primary kept, secondary 9 8; Character right:
  // primary 6, and Esc ends fast entry with the 6 kept.
  const RunResult run = Run("Y" + kEnter + "98" + kEnter + "6" + kEsc + "x" + kEsc + "W");
  ExpectConfigured(run);
  ExpectExecutable(Written(RebuiltList({{0, "\x13", "98"},
                                 {1, "6", tools::KeySequence("Rgt")}})));
}

TEST_F(KeyboardRunTest, LiteralModeTakesLettersAndEnter) {
  // The chord switches literal mode on for "a" and Enter, and off again.
  const RunResult run = Run(kEnter + kEnter + "C\x0b" + kScrollLockChord + "a" + kEnter +
                            kScrollLockChord + kEnter + kEsc + "W");
  ExpectConfigured(run);
  ExpectExecutable(Written(RebuiltList({{0, "\x0b" "a\r", tools::KeySequence("Lft")}})));
}

struct PageCase {
  const char* what;
  std::string keys;
  int row;
  std::string shows;
};

TEST_F(KeyboardRunTest, PagingScrollingHomeAndEnd) {
  const std::string rules = Rules(80);
  const PageCase cases[] = {
      {"first page", "", 4, EditorRow("Character left", "<CtrlS>", "<Lft>")},
      {"first page ends at position 22", "", 25, EditorRow("Top of block", "<CtrlQ>B", "")},
      {"PgDn from the top does not redraw", kPgDn, 4, EditorRow("Character left", "<CtrlS>", "<Lft>")},
      {"Down on row 25 scrolls by one", kPgDn + kDown, 4, EditorRow("Character right", "<CtrlD>", "<Rgt>")},
      {"... bringing position 23 to row 25", kPgDn + kDown, 25, EditorRow("Bottom of block", "<CtrlQ>K", "")},
      {"Up on row 4 scrolls back", kPgDn + kPgDn + kPgUp + kUp, 4, EditorRow("Go to window", "<CtrlO>G", "")},
      {"End shows positions 227 to 248", kEnd, 4, EditorRow("Text help", "", "")},
      {"... ending with the separator", kEnd, 25, rules},
      {"Home returns to the first page", kEnd + kHome, 4, EditorRow("Character left", "<CtrlS>", "<Lft>")},
      {"Up at position 1 does nothing", kUp + kUp, 4, EditorRow("Character left", "<CtrlS>", "<Lft>")},
      {"PgDn past row 25 redraws from the new top", kPgDn + kPgDn + kPgDn, 4, EditorRow("Set marker 9", "", "")},
      // Position 28 on row 10: six steps to row 4, fifteen more scroll.
      {"PgUp from row 10 moves to row 4, then scrolls", kPgDn + kPgDn + Times(15, kUp) + kPgUp, 4,
       EditorRow("Scroll up", "", "")},
      {"... with position 28 on row 25", kPgDn + kPgDn + Times(15, kUp) + kPgUp, 25,
       EditorRow("Jump marker 4", "", "")},
      {"PgUp from End stops on row 4 without redrawing", kEnd + kPgUp, 4, EditorRow("Text help", "", "")},
      {"a second PgUp scrolls 21 positions", kEnd + kPgUp + kPgUp, 4, EditorRow("Generate Table Of Contents", "", "")},
  };
  for (const PageCase& c : cases) {
    const RunResult run = Run(kEnter + c.keys);
    EXPECT_EQ(run.exit_code, 0) << c.what;
    EXPECT_EQ(Row(c.row).substr(0, 27), c.shows.substr(0, 27)) << c.what << "\n" << run.stdout_bytes;
    EXPECT_EQ(Row(3), rules) << c.what;
  }
}

TEST_F(KeyboardRunTest, HomeInTheFirstRowKeepsTheColumnEndTakesTheSecondary) {
  // Home at position 1 in the secondary column does nothing, so the edit goes
  // to the secondary; End then Up edits position 247 in the secondary column;
  // Enter on the separator at 248 does nothing.
  const RunResult run = Run(kEnter + kRight + kHome + kEnter + "C7" + kEnter + kEnd + kEnter + "C" +
                            kEnter + kUp + kEnter + "C8" + kEnter + kEsc + "W");
  ExpectConfigured(run);
  std::string decimal_primary;
  for (const tools::KeyBinding& binding : tools::DefaultLayout()) {
    if (binding.code == 232) decimal_primary = binding.primary;
  }
  ExpectExecutable(Written(RebuiltList({{0, "\x13", "7"}, {232, decimal_primary, "8"}})));
}

TEST_F(KeyboardRunTest, ADamagedKeyboardAreaEndsTheRunBeforeAnythingIsWritten) {
  struct DamageCase {
    const char* what;
    std::uint16_t list_size;
    std::vector<std::uint8_t> room;  // empty: the default list
    std::string message;
  };
  std::vector<std::uint8_t> endless;
  while (endless.size() < 1024) endless.insert(endless.end(), {1, 'a', 7});
  const DamageCase cases[] = {
      {"list size above the room", 1025, {}, "Command list is too large. QV.EXE may be corrupted."},
      {"list size with the high bit", 40000, {}, "Command list is too large. QV.EXE may be corrupted."},
      {"a sequence of seven bytes", 1024, {1, 'a', 3, 7, 1, 2, 3, 4, 5, 6, 7, 9},
       "A key sequence in the command list exceeds 6 bytes. QV.EXE may be corrupted."},
      {"no end in the room", 1024, endless,
       "The command list has no end within its 1024 bytes. QV.EXE may be corrupted."},
  };
  for (const DamageCase& c : cases) {
    tools::SampleOptions options;
    options.list_size = c.list_size;
    if (!c.room.empty()) options.list_room = c.room;
    sample_ = tools::BuildSampleExecutable(options);
    dir_.Write("QV.EXE", Original());
    // W and Enter would be taken by a run that went on.
    const RunResult run = Run(kEnter + kEsc + "W" + kEnter);
    EXPECT_EQ(run.exit_code, 1) << c.what;
    EXPECT_NE(run.stdout_bytes.find(c.message), std::string::npos) << c.what << "\n" << run.stdout_bytes;
    ExpectExecutable(Original());
    EXPECT_FALSE(dir_.Exists("QV.HLP")) << c.what;
  }
}

TEST_F(KeyboardRunTest, RestoreDefaultsUndoesEveryChange) {
  const RunResult run = Run(kEnter + kEnter + "C7" + kEnter + kDown + kEnter + "C8" + kEnter + "R" +
                            kEsc + "W");
  ExpectConfigured(run);
  ExpectExecutable(Written(RebuiltList()));
}

// A layout that already holds clashes: Show font has the help menu's F1,
// and a command without a name (208) has F1 followed by 1.
class ClashingLayoutRunTest : public KeyboardRunTest {
 protected:
  ClashingLayoutRunTest() {
    options_.bindings = {{157, tools::KeySequence("F1"), ""}, {208, tools::KeySequence("F1 1"), ""}};
  }
  std::vector<tools::KeyBinding> Layout() const { return tools::LayoutWith(options_.bindings); }
  // Character left takes F1 as well; W is refused and a key goes back to
  // the editor, which starts at position 1 with the three slots marked.
  const std::string refused_ = kEnter + kEnter + "C" + kF1 + kEnter + kEsc + "W" + "x";
};

TEST_F(ClashingLayoutRunTest, TheRuleCountsTheMarkedSlotsAfterARefusedW) {
  const RunResult run = Run(refused_);
  ExpectAborted(run);
  EXPECT_EQ(Row(3), Rules(4) + " 3 slots marked and 1 not shown; Tab moves to the next, Shift-Tab back " +
                        Rules(5));
  EXPECT_EQ(Row(4), EditorRow("Character left", "<F1>", "<Lft>"));
}

TEST_F(ClashingLayoutRunTest, TabAndShiftTabReachTheMarkedSlotsAcrossPages) {
  struct Case {
    const char* what;
    std::string keys;
    int row;  // where the slot reached shows the 7 typed into it
    std::string shows;
  };
  // Show font is at position 215, the help menu at 217: the page from 211 on.
  const Case cases[] = {
      {"Tab pages to Show font", kTab, 8, EditorRow("Show font", "7", "")},
      {"a second Tab goes on to the help menu", kTab + kTab, 10, EditorRow("Help menu", "7", "")},
      {"a third goes round to the top", kTab + kTab + kTab, 4, EditorRow("Character left", "7", "<Lft>")},
      {"Shift-Tab goes round backwards", kShiftTab, 10, EditorRow("Help menu", "7", "")},
      {"... and on back to Show font", kShiftTab + kShiftTab, 8, EditorRow("Show font", "7", "")},
      // The first Tab goes to the slot changed last, then on from there.
      {"the first Tab from an unmarked slot", kDown + kDown + kRight + kTab, 4,
       EditorRow("Character left", "7", "<Lft>")},
      {"a second Tab from an unmarked slot", kDown + kDown + kRight + kTab + kDown + kDown + kTab, 8,
       EditorRow("Show font", "7", "")},
  };
  for (const Case& c : cases) {
    const RunResult run = Run(refused_ + c.keys + kEnter + "C7" + kEnter);
    ExpectAborted(run);
    EXPECT_EQ(Row(c.row), c.shows) << c.what << "\n" << run.stdout_bytes;
    // The changed slot has lost its mark; the others keep theirs until W checks again.
    EXPECT_EQ(Row(3), Rules(5) + " 2 slots marked and 1 not shown (W checks again); Tab, Shift-Tab move " +
                          Rules(5)) << c.what;
  }
}

TEST_F(ClashingLayoutRunTest, EveryClashCorrectedByTabThenWWritesTheLayout) {
  const RunResult run = Run(refused_ + kTab + kEnter + "C7" + kEnter + kTab + kEnter + "C8" + kEnter + kTab +
                            kEnter + "C9" + kEnter + kEsc + "W");
  ExpectConfigured(run);
  ExpectExecutable(
      Written(RebuiltList({{0, "9", tools::KeySequence("Lft")}, {157, "7", ""}, {174, "8", ""}}, Layout())));
}

TEST_F(ClashingLayoutRunTest, WWithoutChangesKeepsTheLayoutsOwnClashes) {
  ExpectConfigured(Run(kEnter + kEsc + "W"));
  ExpectExecutable(Written(RebuiltList({}, Layout())));
}

}  // namespace

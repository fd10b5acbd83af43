// qvinst rebuilds QV.HLP from QV.TXT at the end of the interactive and the
// load run, naming the keys that are bound when it runs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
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

constexpr char kEnter[] = "\r";
// The Escape key as a terminal sequence carrying its code 27; a bare 0x1B could also be the start
// of a longer sequence.
constexpr char kEsc[] = "\x1b[27u";
// 256 entries of 6 bytes, one for each value of a one-byte command code.
constexpr std::size_t kIndexSize = 1536;

// The help text carries key names between the bytes 0x02 and 0x03, so a search with them does not
// match the same letters in plain text.
std::string Bracketed(const std::string& names) { return "\x02" + names + "\x03"; }

// The bytes that the index entry of the code describes ("" for no section).
std::string Section(const std::string& help, int code) {
  // A file such as the "old help" placeholder is shorter than the index; the marker makes the
  // caller's search fail instead of reading past the end.
  if (help.size() < kIndexSize) return "<no index>";
  // Goes through an unsigned byte, because a char above 0x7F could otherwise be sign-extended and
  // spoil the sum.
  auto byte = [&](std::size_t at) {
    return static_cast<std::uint32_t>(static_cast<std::uint8_t>(help[at]));
  };
  const std::size_t at = 6 * static_cast<std::size_t>(code);
  // An entry is a four-byte offset and a two-byte length, low byte first; code 174 has its entry
  // at 6 * 174 = 1044. The offset counts from the start of the file, index included.
  const std::uint32_t offset = byte(at) | byte(at + 1) << 8 | byte(at + 2) << 16 | byte(at + 3) << 24;
  const std::uint32_t length = byte(at + 4) | byte(at + 5) << 8;
  if (offset + length > help.size()) return "<outside the file>";
  return help.substr(offset, length);
}

// The output lines of a section, without their end-of-line bytes.
std::vector<std::string> OutputLines(const std::string& section) {
  // Byte 0x0E ends a line, and 0x0C and 0x1A are dropped so that they do not count towards its
  // width. Text after the last 0x0E is not returned.
  std::vector<std::string> lines;
  std::string line;
  for (const char c : section) {
    if (c == '\x0e') {
      lines.push_back(line);
      line.clear();
    } else if (c != '\x0c' && c != '\x1a') {
      line += c;
    }
  }
  return lines;
}

// The sample layout with the help menu moved from F1 to AltH and F1 given to
// the cursor help as its second key.
std::vector<std::uint8_t> ChangedCommandList() {
  std::vector<std::uint8_t> list;
  // An entry is the length of the key sequence, its bytes, then the command code.
  auto append = [&list](std::uint8_t code, const std::string& keys) {
    list.push_back(static_cast<std::uint8_t>(keys.size()));
    list.insert(list.end(), keys.begin(), keys.end());
    list.push_back(code);
  };
  for (const tools::KeyBinding& binding : tools::DefaultLayout()) {
    append(binding.code, binding.code == 174 ? tools::KeySequence("AltH") : binding.primary);
  }
  // Second keys form further entries with the same code, placed after all the first ones.
  for (const tools::KeyBinding& binding : tools::DefaultLayout()) {
    if (!binding.secondary.empty()) append(binding.code, binding.secondary);
  }
  append(177, tools::KeySequence("F1"));
  // A length of 0 ends the list.
  list.push_back(0);
  return list;
}

// Overwrites any QV.EXE already in the folder, so a test can swap the layout between two runs.
void WriteExecutable(const ScratchDir& dir, bool changed) {
  tools::SampleOptions options;
  if (changed) options.list_room = ChangedCommandList();
  const auto bytes = tools::BuildSampleExecutable(options).bytes;
  dir.Write("QV.EXE", std::string(bytes.begin(), bytes.end()));
}

// Read in binary so that the line ends reach QV.TXT unchanged. The size check is an EXPECT because
// an ASSERT cannot be used in a function that returns a value.
std::string SampleHelpSource() {
  std::ifstream in(QV_SAMPLE_HELP_SOURCE, std::ios::binary);
  std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  EXPECT_GT(bytes.size(), 1000u) << "no sample help source at " << QV_SAMPLE_HELP_SOURCE;
  return bytes;
}

// All keys are supplied up front as standard input. The scratch folder is the working directory,
// so plain names such as QV.CFG are found there.
RunResult RunQvinst(const ScratchDir& dir, std::vector<std::string> arguments, std::string keys,
                    std::vector<std::pair<std::string, std::string>> environment = {}) {
  RunSpec run;
  run.environment = std::move(environment);
  run.program = ProgramPath("qvinst");
  run.arguments = std::move(arguments);
  run.working_directory = dir.path();
  run.stdin_bytes = std::move(keys);
  return RunProgram(run);
}

// Enter goes into the key editor, Esc leaves it and W writes; the tests that quit send Q in place
// of W.
const std::string kInteractiveWrite = std::string(kEnter) + kEsc + "W";

class HelpRebuildTest : public ::testing::Test {
 protected:
  // Each test gets a fixture of its own, and so a fresh folder holding only the help source.
  void SetUp() override { dir_.Write("QV.TXT", SampleHelpSource()); }

  // Looks for the new keys and for the absence of the old ones, since a help that named both would
  // pass the first half alone. Section 174 is the help menu; in section 181 F1 has to stand beside
  // the cursor help.
  void ExpectHelpNamesTheChangedKeys() {
    const std::string help = dir_.Read("QV.HLP");
    const std::string menu = Section(help, 174);
    EXPECT_NE(menu.find("Press " + Bracketed("<AltH>") + " to see this menu"), std::string::npos);
    EXPECT_EQ(menu.find(Bracketed("<F1>")), std::string::npos);
    const std::string keys = Section(help, 181);
    EXPECT_NE(keys.find(Bracketed("<F1>") + "        Cursor help\x0e"), std::string::npos);
    EXPECT_EQ(keys.find("Help menu"), std::string::npos);
  }

  ScratchDir dir_;
};

TEST_F(HelpRebuildTest, TheInteractiveRunWritesTheHelpWithTheKeysOfTheLayout) {
  WriteExecutable(dir_, true);
  // Has to be replaced for the test to pass: these few bytes hold no index, so no section would be
  // found in them.
  dir_.Write("QV.HLP", "old help");
  const RunResult run = RunQvinst(dir_, {}, kInteractiveWrite);
  EXPECT_EQ(run.exit_code, 0) << run.stdout_bytes;
  EXPECT_NE(run.stdout_bytes.find("Longest help section: "), std::string::npos) << run.stdout_bytes;
  EXPECT_NE(run.stdout_bytes.find("QV.EXE V3.0 successfully configured"), std::string::npos)
      << run.stdout_bytes;
  ExpectHelpNamesTheChangedKeys();
}

// The key string is split before the 9 because a hex escape takes every hex digit that follows:
// "\x0f9" would be a single escape.
TEST_F(HelpRebuildTest, AKeyChangedInTheKeyEditorIsTheKeyTheHelpNames) {
  WriteExecutable(dir_, false);
  // In the key editor: open the first command's primary field, clear it, type
  // Ctrl-O and 9, accept; leave the editor and write.
  const std::string keys = std::string(kEnter) + kEnter + "C\x0f" "9" + kEnter + kEsc + "W";
  const RunResult run = RunQvinst(dir_, {}, keys);
  ASSERT_EQ(run.exit_code, 0) << run.stdout_bytes;
  const std::string cursor = Section(dir_.Read("QV.HLP"), 177);
  EXPECT_NE(cursor.find("Character left               " + Bracketed("<CtrlO>9") + "\x0e"),
            std::string::npos);
  // The neighbouring command keeps its sample key, so the edit changed one binding and not the
  // whole list.
  EXPECT_NE(cursor.find("Character right              " + Bracketed("<CtrlD>") + "\x0e"),
            std::string::npos);
}

TEST_F(HelpRebuildTest, QuittingOrExtractingLeavesTheHelpFileAlone) {
  WriteExecutable(dir_, false);
  dir_.Write("QV.HLP", "old help");
  EXPECT_EQ(RunQvinst(dir_, {}, std::string(kEnter) + kEsc + "Q").exit_code, 0);
  EXPECT_EQ(dir_.Read("QV.HLP"), "old help");
  // An extracting run takes no keys, hence the empty input.
  EXPECT_EQ(RunQvinst(dir_, {"/C", "/40"}, "").exit_code, 0);
  EXPECT_EQ(dir_.Read("QV.HLP"), "old help");
}

TEST_F(HelpRebuildTest, TheLoadRunWritesTheHelpWithTheKeysOfTheConfigurationFile) {
  // The configuration file comes from an editor with the changed layout; the
  // editor it is loaded into starts with the sample layout.
  WriteExecutable(dir_, true);
  const RunResult extract = RunQvinst(dir_, {"/C"}, "");
  ASSERT_EQ(extract.exit_code, 0) << extract.stdout_bytes;
  ASSERT_TRUE(dir_.Exists("QV.CFG"));
  // Puts the sample layout back, so the changed keys in the help can only have come from QV.CFG.
  WriteExecutable(dir_, false);
  const RunResult load = RunQvinst(dir_, {"/LQV.CFG"}, "");
  EXPECT_EQ(load.exit_code, 0) << load.stdout_bytes;
  ExpectHelpNamesTheChangedKeys();
}

TEST_F(HelpRebuildTest, TheSampleHelpNamesTheSampleKeysAndAlwaysFindsAKey) {
  WriteExecutable(dir_, false);
  const RunResult run = RunQvinst(dir_, {}, kInteractiveWrite);
  ASSERT_EQ(run.exit_code, 0) << run.stdout_bytes;
  const std::string help = dir_.Read("QV.HLP");
  EXPECT_NE(Section(help, 174).find("Press " + Bracketed("<F1>")), std::string::npos);
  EXPECT_NE(Section(help, 176).find(Bracketed("<CtrlK>B")), std::string::npos);
  EXPECT_NE(Section(help, 181).find(Bracketed("<F1>") + "        Help menu\x0e"), std::string::npos);
  // Each section must have real text, end with 0x1A, and hold no "(None)" where a key name
  // belongs.
  for (const int code : {174, 176, 177, 178, 179, 180, 181, 182, 185, 190}) {
    const std::string section = Section(help, code);
    EXPECT_GT(section.size(), 20u) << code;
    EXPECT_EQ(section.back(), '\x1a') << code;
    EXPECT_EQ(section.find("(None)"), std::string::npos) << code;
    for (const std::string& line : OutputLines(section)) EXPECT_LE(line.size(), 60u) << line;
  }
}

TEST_F(HelpRebuildTest, TheNarrowSwitchFillsLinesOfThirtyFourCharacters) {
  WriteExecutable(dir_, false);
  const RunResult run = RunQvinst(dir_, {"/40"}, kInteractiveWrite);
  ASSERT_EQ(run.exit_code, 0) << run.stdout_bytes;
  const std::string help = dir_.Read("QV.HLP");
  // The upper bound alone would also hold for very short lines. A longest line above 28 shows that
  // the text was filled out towards the limit of 34.
  std::size_t longest = 0;
  for (const int code : {174, 177, 181, 185}) {
    for (const std::string& line : OutputLines(Section(help, code))) {
      EXPECT_LE(line.size(), 34u) << line;
      longest = std::max(longest, line.size());
    }
  }
  EXPECT_GT(longest, 28u);
}

// A help source the builder cannot open: the run says so at its start and
// waits for a key (the first Enter here), the layout is written all the same,
// and the fatal message's hint names the file and why; the old QV.HLP stays.
TEST_F(HelpRebuildTest, AHelpSourceThatCannotBeOpenedIsNamedAndTheOldHelpStays) {
  struct Case {
    const char* name;
    void (*prepare)(const ScratchDir&);
    std::string reason;  // empty: whatever the system says (it depends on who runs the test)
  };
  const Case cases[] = {
      {"missing", [](const ScratchDir&) {}, "No such file or directory"},
      {"read-only",
       [](const ScratchDir& d) {
         d.Write("QV.TXT", SampleHelpSource());
         d.Chmod("QV.TXT", 0444);
       },
       "read-only"},
      {"unreadable",
       [](const ScratchDir& d) {
         d.Write("QV.TXT", SampleHelpSource());
         d.Chmod("QV.TXT", 0);
       },
       ""},
      {"a folder", [](const ScratchDir& d) { d.MakeDir("QV.TXT"); }, "Is a directory"},
  };
  const std::string configuration = [] {
    const auto bytes = tools::SampleConfigurationFile({});
    return std::string(bytes.begin(), bytes.end());
  }();
  for (const Case& c : cases) {
    for (const bool load : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (load ? ", load" : ", interactive"));
      ScratchDir other;
      WriteExecutable(other, true);
      const std::string before = other.Read("QV.EXE");
      other.Write("QV.HLP", "old help");
      other.Write("MY.CFG", configuration);
      c.prepare(other);
      const RunResult run = load ? RunQvinst(other, {"/LMY.CFG"}, kEnter)
                                 : RunQvinst(other, {}, std::string(kEnter) + kInteractiveWrite);
      EXPECT_EQ(run.exit_code, 1);
      const std::string hint = "QV.TXT: " + c.reason;
      EXPECT_NE(run.stdout_bytes.find("Text help file not found"), std::string::npos) << run.stdout_bytes;
      EXPECT_NE(run.stdout_bytes.find(hint + (c.reason.empty() ? "" : " - press Enter")), std::string::npos)
          << run.stdout_bytes;
      EXPECT_NE(other.Read("QV.EXE"), before);
      EXPECT_EQ(other.Read("QV.HLP"), "old help");
    }
  }
}

TEST_F(HelpRebuildTest, AReadOnlyHelpFileEndsTheRunWithTheIndexMessage) {
  WriteExecutable(dir_, false);
  dir_.Write("QV.HLP", "old help");
  // A rename needs write permission on the folder, not on the file it replaces, so the read-only
  // mark has to be respected by the program itself.
  dir_.Chmod("QV.HLP", 0444);
  const RunResult run = RunQvinst(dir_, {}, kInteractiveWrite);
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_NE(run.stdout_bytes.find("Unable to write index to indexed help file"), std::string::npos)
      << run.stdout_bytes;
  EXPECT_EQ(dir_.Read("QV.HLP"), "old help");
}

// QV.HLP takes its place by a rename only when it is whole: a help that
// cannot be rebuilt after QV.EXE was written leaves the old QV.HLP (or none)
// and no temporary, and a line under the fatal message says that QV.EXE has
// changed.
TEST_F(HelpRebuildTest, AHelpThatCannotBeRebuiltKeepsTheOldOneAndSaysQvExeWasWritten) {
  const std::string source = dir_.Read("QV.TXT");
  const std::string not_rebuilt = "QV.EXE was written; QV.HLP was not rebuilt";
  struct Case {
    const char* name;
    std::vector<std::string> arguments;
    std::string source;  // empty: no QV.TXT
    bool old_help;
    bool read_only;
    std::vector<std::pair<std::string, std::string>> environment;
    std::string message;
  };
  const std::string fault = "@174\r\nHelp\r\n@1\r\nfine\r\n@\r\n";
  const auto full = [](int bytes) { return std::vector<std::pair<std::string, std::string>>{{"QV_DISK_FULL_AFTER", std::to_string(bytes)}}; };
  const Case cases[] = {
      {"a fault in the source", {}, fault, true, false, {}, "missing command code on input line 5"},
      {"a fault in the source, no old help", {}, fault, false, false, {}, "missing command code on input line 5"},
      {"no help source", {}, "", true, false, {}, "Text help file not found"},
      {"a full disk at the index", {}, source, true, false, full(1000), "Unable to write index to indexed help file"},
      {"a full disk in the text", {}, source, true, false, full(5000), "Error writing text to indexed help file"},
      {"a full disk, no old help", {}, source, false, false, full(5000), "Error writing text to indexed help file"},
      {"a read-only help file", {}, source, true, true, {}, "Unable to write index to indexed help file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchDir dir;
    WriteExecutable(dir, false);
    const std::string before = dir.Read("QV.EXE");
    if (!c.source.empty()) dir.Write("QV.TXT", c.source);
    if (c.old_help) dir.Write("QV.HLP", "old help");
    if (c.read_only) dir.Chmod("QV.HLP", 0444);
    // Without a help source the run waits for a key at its start.
    const std::string keys = (c.source.empty() ? std::string(kEnter) : std::string()) + kInteractiveWrite;
    const RunResult run = RunQvinst(dir, c.arguments, keys, c.environment);
    EXPECT_EQ(run.exit_code, 1);
    const std::string note = not_rebuilt + (c.old_help ? "; the old QV.HLP is kept" : "");
    // The message, the note on the line under it, then the wait.
    EXPECT_NE(run.stdout_bytes.find(c.message), std::string::npos) << run.stdout_bytes;
    const std::size_t at = run.stdout_bytes.find(note);
    EXPECT_NE(at, std::string::npos) << run.stdout_bytes;
    EXPECT_LT(run.stdout_bytes.find(c.message), at);
    EXPECT_NE(dir.Read("QV.EXE"), before);
    std::vector<std::string> files = {"QV.EXE"};
    if (c.old_help) files.push_back("QV.HLP");
    if (!c.source.empty()) files.push_back("QV.TXT");
    EXPECT_EQ(dir.ListFiles(), files);
    if (c.old_help) {
      EXPECT_EQ(dir.Read("QV.HLP"), "old help");
    }
  }
  // No note where QV.EXE did not change (a run that quits), nor on success.
  WriteExecutable(dir_, false);
  const RunResult quit = RunQvinst(dir_, {}, std::string(kEnter) + kEsc + "Q");
  EXPECT_EQ(quit.stdout_bytes.find(not_rebuilt), std::string::npos);
  const RunResult written = RunQvinst(dir_, {}, kInteractiveWrite);
  EXPECT_EQ(written.exit_code, 0) << written.stdout_bytes;
  EXPECT_EQ(written.stdout_bytes.find(not_rebuilt), std::string::npos);
}

// A hard link elsewhere keeps the old text (QV.HLP is rebuilt from QV.TXT at
// any time); a symbolic link is replaced where it points and stays a link.
TEST_F(HelpRebuildTest, TheHelpFileIsReplacedByARenameWhateverLinksItHas) {
  WriteExecutable(dir_, false);
  ASSERT_EQ(RunQvinst(dir_, {}, kInteractiveWrite).exit_code, 0);
  // The reference for the later runs, which start from the same help source and layout and must
  // give the same bytes.
  const std::string rebuilt = dir_.Read("QV.HLP");
  dir_.Write("QV.HLP", "old help");
  dir_.MakeDir("other");
  // Both names share one file, so writing in place would change KEPT.HLP as well. A rename gives
  // QV.HLP a new file and leaves the old text under the other name.
  std::filesystem::create_hard_link(dir_.PathOf("QV.HLP"), dir_.PathOf("other/KEPT.HLP"));
  ASSERT_EQ(RunQvinst(dir_, {}, kInteractiveWrite).exit_code, 0);
  EXPECT_EQ(dir_.Read("QV.HLP"), rebuilt);
  EXPECT_EQ(dir_.Read("other/KEPT.HLP"), "old help");
  // Removes the name QV.HLP to make room for the symbolic link.
  std::filesystem::remove(dir_.PathOf("QV.HLP"));
  dir_.Write("other/REAL.HLP", "old help");
  // The target is relative to the folder of the link, so it leads to the file in the subfolder.
  dir_.Symlink("other/REAL.HLP", "QV.HLP");
  ASSERT_EQ(RunQvinst(dir_, {}, kInteractiveWrite).exit_code, 0);
  // is_symlink looks at the link itself and does not follow it; a rename over the link's own name
  // would have left a plain file here.
  EXPECT_TRUE(std::filesystem::is_symlink(dir_.PathOf("QV.HLP")));
  EXPECT_EQ(dir_.Read("other/REAL.HLP"), rebuilt);
  // No temporary remains beside the link. "other" sorts last because lower-case letters come after
  // capitals.
  EXPECT_EQ(dir_.ListFiles(), (std::vector<std::string>{"QV.EXE", "QV.HLP", "QV.TXT", "other"}));
}

}  // namespace

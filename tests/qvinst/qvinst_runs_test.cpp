// The installer run as a user meets it: the real program, headless, in a
// scratch folder holding a sample editor executable.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "pc/testing/program_run.h"
#include "pc/testing/read_faults.h"
#include "pc/testing/scratch_dir.h"
#include "tools/sample_executable.h"

namespace {

using pc::testing::RunResult;
using pc::testing::ScratchDir;
using tools::Area;

// The options' areas and the sample's area_offsets are both indexed by the enum's numeric value.
std::size_t Index(Area area) { return static_cast<std::size_t>(area); }

// Built from the iterator range, so zero bytes are kept and the result can be compared with a file
// read back whole.
std::string Text(const std::vector<std::uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

// The screen rows from the first on, up to the last that is not empty.
std::vector<std::string> Shown(const RunResult& result) {
  // Only trailing empty rows are dropped. The empty row at the top stays, which is why expected
  // screens begin with an empty string. A blank screen gives an empty vector, so callers check the
  // size before they index.
  std::vector<std::string> lines;
  std::istringstream in(result.stdout_bytes);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  while (!lines.empty() && lines.back().empty()) lines.pop_back();
  return lines;
}

// The banner takes four rows, so whatever a run reports begins at index 4; the refusal test counts
// on that when it gathers the rows of a wrapped line.
std::vector<std::string> AfterBanner(const std::vector<std::string>& lines) {
  std::vector<std::string> all = {"", "QV.EXE Installation Program Version 3.0", "", "Locating configuration items"};
  all.insert(all.end(), lines.begin(), lines.end());
  return all;
}

// A folder with a sample executable in it, and the installer run there.
struct Folder {
  // The parameter hides the member of the same name, so both initialisers read the caller's
  // options. The body can write into dir because members are set up before it runs. A name other
  // than QV.EXE suits only tests that do not call Executable(), which reads that fixed name.
  explicit Folder(const tools::SampleOptions& options = {}, const char* name = "QV.EXE")
      : options(options), sample(tools::BuildSampleExecutable(options)) {
    dir.Write(name, Text(sample.bytes));
  }

  // The keys are the program's whole standard input: once they are used up, the next question
  // meets the end of input. The method is const and leaves the folder as the run left it, so a
  // test can run the installer twice in one folder.
  RunResult Run(std::vector<std::string> arguments, std::string keys = "",
                std::vector<std::pair<std::string, std::string>> environment = {}) const {
    pc::testing::RunSpec run;
    run.environment = std::move(environment);
    run.program = pc::testing::ProgramPath("qvinst");
    run.arguments = std::move(arguments);
    run.working_directory = dir.path();
    run.stdin_bytes = std::move(keys);
    RunResult result = pc::testing::RunProgram(run);
    // Checked here so that each run through Folder reports a hang as such, and not just as a wrong
    // screen or exit code.
    EXPECT_FALSE(result.timed_out);
    return result;
  }

  std::string Executable() const { return dir.Read("QV.EXE"); }
  // Taken from the bytes in memory and not from the disk, so it stays the baseline after a run has
  // changed QV.EXE.
  std::string Original() const { return Text(sample.bytes); }
  // The list size word and closing byte of the keyboard area as placed.
  std::string KeyboardFrame(const std::string& exe) const {
    // The area's contents are 1027 bytes: the size word at 0 and 1, the list room of 1024 bytes
    // from 2 to 1025, and the closing byte at 1026. Loads and writes may change the room but must
    // keep this frame.
    const std::size_t at = sample.area_offsets[Index(Area::kKeyboard)];
    return exe.substr(at, 2) + exe.substr(at + 1026, 1);
  }

  ScratchDir dir;
  tools::SampleOptions options;
  tools::SampleExecutable sample;
};

// The two blanks before the closing asterisks are part of the line: \"MY.CFG\" and \"HAS INVALID
// LENGTH\" give \"**** ERROR MY.CFG HAS INVALID LENGTH  *****\".
std::string Refusal(const std::string& name, const std::string& reason) {
  return "**** ERROR " + name + " " + reason + "  *****";
}

TEST(QvinstTest, HelpAndVersionTouchNothing) {
  // A bare folder with no QV.EXE: help and version have to answer before the installer looks for
  // the editor, and the folder must still be empty at the end.
  ScratchDir dir;
  pc::testing::RunSpec run;
  run.program = pc::testing::ProgramPath("qvinst");
  run.working_directory = dir.path();
  run.arguments = {"--help"};
  const RunResult help = pc::testing::RunProgram(run);
  EXPECT_EQ(help.exit_code, 0);
  for (const char* part : {"/C", "/L", "/40", "/G", "/Q", "/B", "Scroll Lock", "Ctrl-Alt-S", "QV.CFG",
                           "Tab", "Shift-Tab", "clash with", "make-sample-qvexe", "share/qvinst/QV.TXT", "24 QV.CFG"}) {
    EXPECT_NE(help.stdout_bytes.find(part), std::string::npos) << part;
  }
  // The usual other ways of asking give the same answer, and draw no screen.
  for (const char* argument : {"-h", "/?"}) {
    run.arguments = {argument};
    const RunResult other = pc::testing::RunProgram(run);
    EXPECT_EQ(other.exit_code, 0) << argument;
    // Equality with the --help output, byte for byte, is what rules out a screen drawn before or
    // after the text.
    EXPECT_EQ(other.stdout_bytes, help.stdout_bytes) << argument;
  }
  run.arguments = {"--version"};
  const RunResult version = pc::testing::RunProgram(run);
  EXPECT_EQ(version.exit_code, 0);
  EXPECT_NE(version.stdout_bytes.find("3.0"), std::string::npos);
  EXPECT_TRUE(dir.ListFiles().empty());
}

TEST(QvinstTest, ExtractWritesTheConfigurationFile) {
  // /C in either case, also with /L (extract wins) and with /400, which
  // changes nothing here.
  const std::vector<std::vector<std::string>> command_lines = {
      {"/C"}, {"/c"}, {"/C", "/LMY.CFG"}, {"/LMY.CFG", "x/cx", "/400"}};
  // A fresh folder for each command line, so a QV.CFG left by the one before cannot make a run
  // pass. No MY.CFG is there either: had /L been followed, the run would have been refused.
  for (const auto& arguments : command_lines) {
    const Folder f;
    const RunResult result = f.Run(arguments);
    EXPECT_EQ(result.exit_code, 0) << arguments[0];
    EXPECT_EQ(Shown(result), AfterBanner({"Writing Configuration items", "QV.EXE V3.0 configuration extracted"}))
        << arguments[0];
    const std::string file = f.dir.Read("QV.CFG");
    EXPECT_EQ(file.size(), 1580u);
    EXPECT_EQ(file, Text(tools::SampleConfigurationFile(f.options))) << arguments[0];
    EXPECT_EQ(f.Executable(), f.Original());
    EXPECT_EQ(f.dir.ListFiles(), (std::vector<std::string>{"QV.CFG", "QV.EXE"}));
  }
}

TEST(QvinstTest, ExtractFindsTheExecutableWhateverItsCase) {
  // Only the lower-case name is on the disk. The expected file comes from the options the folder
  // was built with, so the check shows that this executable was read.
  const Folder f({}, "qv.exe");
  EXPECT_EQ(f.Run({"/C"}).exit_code, 0);
  EXPECT_EQ(f.dir.Read("QV.CFG"), Text(tools::SampleConfigurationFile(f.options)));
}

TEST(QvinstTest, AreasAnywhereInTheExecutable) {
  struct Case {
    const char* name;
    Area area;
    std::size_t marker_at;
  };
  // The offsets are set against a read window of 65519 bytes. The first marker starts 10 bytes
  // before its end. The second starts at 131006, 7 bytes short of 2 * 65519 - 25. The third starts
  // at 64992, well inside the window, but its 1027 bytes of contents run past 65519.
  const Case cases[] = {
      {"marker across two reads of the window", Area::kMain, 65519 - 10},
      {"marker across the second and third read", Area::kScreen, 2 * 65519 - 25 - 7},
      {"area past the window but not the file", Area::kKeyboard, 65519 - 27 - 500},
  };
  for (const Case& c : cases) {
    tools::SampleOptions options;
    // Only the area under test is moved; the others keep their usual places, so a wrong file
    // points to this one.
    options.areas[Index(c.area)].marker_offset = c.marker_at;
    const Folder f(options);
    EXPECT_EQ(f.Run({"/C"}).exit_code, 0) << c.name;
    EXPECT_EQ(f.dir.Read("QV.CFG"), Text(tools::SampleConfigurationFile(options))) << c.name;
  }
}

TEST(QvinstTest, MarkerFoundTwiceUsesTheFirst) {
  tools::SampleOptions options;
  options.areas[Index(Area::kMain)].duplicate_offset = 2000;  // before its usual place
  std::vector<std::uint8_t> earlier = tools::AreaContents(Area::kMain, options);
  // One changed byte tells the two copies apart; with equal contents the test could not say which
  // marker was used.
  earlier[0] = 'X';
  options.areas[Index(Area::kMain)].duplicate_bytes = earlier;
  const Folder f(options);
  EXPECT_EQ(f.Run({"/C"}).exit_code, 0);
  const std::string file = f.dir.Read("QV.CFG");
  // This has to stop the test, because substr below throws when the file is shorter than 1149
  // bytes. From 1149 to the end, 431 bytes, the file holds the main area.
  ASSERT_EQ(file.size(), 1580u);
  EXPECT_EQ(file.substr(1149), Text(earlier));
}

TEST(QvinstTest, AreaPastTheEndOfTheFileIsFatal) {
  tools::SampleOptions options;
  options.areas[Index(Area::kUser)].marker_offset = 30000;
  // The file ends at byte 30123, 123 bytes behind the start of the marker. The marker is found but
  // the contents cannot be read in full, which must be reported as a read error and not as a wrong
  // version.
  options.cut_at = 30000 + 23 + 100;
  const Folder f(options);
  const RunResult result = f.Run({"/C"});
  EXPECT_EQ(result.exit_code, 1);
  // A fatal message stands alone on the screen, without the banner, so the expected rows are given
  // in full and not through AfterBanner.
  EXPECT_EQ(Shown(result), (std::vector<std::string>{"", "I/O error reading from QV.EXE - press Enter"}));
  EXPECT_FALSE(f.dir.Exists("QV.CFG"));
}

// The message stays; its hint says why.
TEST(QvinstTest, MissingOrReadOnlyExecutableIsFatal) {
  struct Case {
    const char* name;
    // A plain function pointer is enough, as the lambdas below capture nothing.
    void (*prepare)(const ScratchDir&);
    std::string reason;
  };
  const Case cases[] = {
      {"missing", [](const ScratchDir&) {}, "No such file or directory"},
      {"read-only",
       [](const ScratchDir& d) {
         d.Write("QV.EXE", Text(tools::BuildSampleExecutable({}).bytes));
         // The bits are set after the write, since the file must first be filled. The run below
         // only extracts and would not change QV.EXE, yet a read-only one is refused all the same.
         d.Chmod("QV.EXE", 0444);
       },
       "read-only"},
      {"a folder", [](const ScratchDir& d) { d.MakeDir("QV.EXE"); }, "Is a directory"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Folder is not used here because its constructor would put a good QV.EXE in place before the
    // case could prepare its own state.
    ScratchDir dir;
    c.prepare(dir);
    const std::vector<std::string> before = dir.ListFiles();
    pc::testing::RunSpec run;
    run.program = pc::testing::ProgramPath("qvinst");
    run.working_directory = dir.path();
    run.arguments = {"/C"};
    const RunResult r = pc::testing::RunProgram(run);
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(Shown(r), (std::vector<std::string>{"", "Executable file QV.EXE not found - " + c.reason +
                                                          " - press Enter"}));
    EXPECT_EQ(dir.ListFiles(), before);
  }
}

TEST(QvinstTest, WrongEditorVersionEndsBeforeAnyFileIsWritten) {
  struct Case {
    const char* name;
    std::string version;
    bool user_area;
  };
  // The near miss differs only in the case of its last letter, so the comparison has to be exact.
  // An editor without the user area has no version text to read and ends the same way.
  const Case cases[] = {{"older editor", "2.10.004", true}, {"near miss", "3.0.010D", true}, {"no user area", "", false}};
  // Interactive, extract and load: the version is judged before the three kinds of run part.
  const std::vector<std::vector<std::string>> command_lines = {{}, {"/C"}, {"/LMY.CFG"}};
  for (const Case& c : cases) {
    for (const auto& arguments : command_lines) {
      tools::SampleOptions options;
      options.version = c.version;
      options.areas[Index(Area::kUser)].present = c.user_area;
      const Folder f(options);
      // A sound configuration and a help source are provided, so nothing but the version can stop
      // the run, and a QV.HLP or QV.CFG in the listing would show that it went too far.
      f.dir.Write("MY.CFG", Text(tools::SampleConfigurationFile({})));
      f.dir.Write("QV.TXT", "help source\n");
      const RunResult result = f.Run(arguments);
      const std::string shown = std::string(c.name) + " " + (arguments.empty() ? "" : arguments[0]);
      EXPECT_EQ(result.exit_code, 20) << shown;
      EXPECT_EQ(Shown(result), AfterBanner({"**** ERROR QVINST VERSION DOES NOT MATCH QV VERSION  *****", "",
                                            "INSTALLATION ABORTED"}))
          << shown;
      EXPECT_EQ(f.Executable(), f.Original()) << shown;
      EXPECT_EQ(f.dir.ListFiles(), (std::vector<std::string>{"MY.CFG", "QV.EXE", "QV.TXT"})) << shown;
    }
  }
}

// The version text's length byte must say 8 as well: one that claims more
// characters than the field holds is some other version, whatever the eight
// characters there read.
TEST(QvinstTest, VersionTextClaimingMoreThanItsFieldIsNoMatch) {
  // Only the length byte changes; the eight characters behind it stay those of the right version.
  // A comparison that looked at the characters alone, or cut the length down to 8, would let these
  // pass.
  for (const std::uint8_t length : {9, 200, 255}) {
    const Folder f;
    std::string exe = f.Original();
    exe[f.sample.area_offsets[Index(Area::kUser)] + 122] = static_cast<char>(length);
    f.dir.Write("QV.EXE", exe);
    const RunResult result = f.Run({"/C"});
    // The cast makes the failure message show a number; a std::uint8_t would be streamed as a
    // character.
    EXPECT_EQ(result.exit_code, 20) << int(length);
    EXPECT_EQ(Shown(result), AfterBanner({"**** ERROR QVINST VERSION DOES NOT MATCH QV VERSION  *****", "",
                                          "INSTALLATION ABORTED"}))
        << int(length);
    EXPECT_EQ(f.dir.ListFiles(), std::vector<std::string>{"QV.EXE"}) << int(length);
  }
}

TEST(QvinstTest, LoadRefusesUnusableFiles) {
  // Every damaged file below starts from this one and has a single thing wrong, so each refusal
  // has one possible cause.
  const std::string good = Text(tools::SampleConfigurationFile({}));
  // The version field is a length byte and 11 characters, 12 bytes in all. Without its first byte
  // the text moves down by one and a letter stands where the length is expected. The 11-byte files
  // below are one byte too short for the field.
  std::string no_length_byte = good.substr(1);
  std::string other_marker = good;
  // Eight characters replaced by eight, so everything behind the marker keeps its place and only
  // the marker fails to match.
  other_marker.replace(13, 8, "KEYBORED");
  std::string seven_keys = good;
  // The list room starts at byte 39 of the file, and each entry opens with the length of its key
  // sequence; 6 is the longest allowed.
  seven_keys[39] = 7;  // the first entry's length
  // Of 76 characters the installer keeps 70, here the 68 n's and \"AB\". The file is written under
  // the full name, so the open of the shortened name fails with the system's reason.
  const std::string long_name = std::string(68, 'n') + "ABCDEFGH";  // 76 characters
  struct Case {
    const char* name;
    std::string argument;
    std::string file_name;  // where the file is written, empty for none
    std::string bytes;
    int code;
    std::string line;
  };
  // A file that cannot be opened has the system's reason on the row under the line.
  const std::string missing = "No such file or directory";
  // The codes follow how far the check gets: 21 for a name or file that is no configuration, 22
  // for one without the keyboard marker, 23 for a layout that is there but unusable. The list room
  // ends at 39 + 1024 = 1063, so 1062 bytes is the longest file that still falls short.
  const Case cases[] = {
      {"missing file", "/LMY.CFG", "", "", 21, Refusal("MY.CFG", "IS NOT A VALID CONFIG FILE") + missing},
      {"/L alone", "/L", "", "", 21, "/L needs the file name right after it: /LQV.CFG"},
      {"/l in small letters", "/lMY.CFG", "MY.CFG", good.substr(0, 11), 21,
       Refusal("MY.CFG", "IS NOT A VALID CONFIG FILE")},
      {"X/L cuts from the third character", "X/LMY.CFG", "MY.CFG", good, 21,
       Refusal("LMY.CFG", "IS NOT A VALID CONFIG FILE") + missing},
      {"name of characters 3 to 72", "/L" + long_name, long_name, good, 21,
       Refusal(long_name.substr(0, 70), "IS NOT A VALID CONFIG FILE") + missing},
      {"11 bytes", "/LMY.CFG", "MY.CFG", good.substr(0, 11), 21, Refusal("MY.CFG", "IS NOT A VALID CONFIG FILE")},
      {"version without its length byte", "/LMY.CFG", "MY.CFG", no_length_byte, 21,
       Refusal("MY.CFG", "IS NOT A VALID CONFIG FILE")},
      {"no keyboard marker", "/LMY.CFG", "MY.CFG", other_marker, 22,
       Refusal("MY.CFG", "DOES NOT CONTAIN KEYBOARD LAYOUT")},
      {"marker cut short", "/LMY.CFG", "MY.CFG", good.substr(0, 30), 22,
       Refusal("MY.CFG", "DOES NOT CONTAIN KEYBOARD LAYOUT")},
      {"1062 bytes", "/LMY.CFG", "MY.CFG", good.substr(0, 1062), 23, Refusal("MY.CFG", "HAS INVALID LENGTH")},
      {"key sequence of 7 bytes", "/LMY.CFG", "MY.CFG", seven_keys, 23,
       Refusal("MY.CFG", "HAS A KEY SEQUENCE LONGER THAN 6 BYTES")},
  };
  for (const Case& c : cases) {
    const Folder f;
    // The help source is there so that the missing QV.HLP below means the load was refused before
    // the help was built.
    f.dir.Write("QV.TXT", "help source\n");
    if (!c.file_name.empty()) f.dir.Write(c.file_name, c.bytes);
    const RunResult result = f.Run({c.argument});
    EXPECT_EQ(result.exit_code, c.code) << c.name;
    const std::vector<std::string> lines = Shown(result);
    // Must stop the test: the checks below index the second row from the end.
    ASSERT_GE(lines.size(), 3u) << c.name;
    // A long name wraps the line onto the next row.
    std::string tail;
    // Takes the rows between the banner and the last two, the empty one and INSTALLATION ABORTED.
    // They are joined with nothing between them, so a system reason on its own row follows the
    // asterisks directly, as the cases above spell it. Writing i + 2 < size avoids a subtraction
    // that could wrap.
    for (std::size_t i = 4; i + 2 < lines.size(); ++i) tail += lines[i];
    EXPECT_EQ(tail, c.line) << c.name;
    EXPECT_EQ(lines[lines.size() - 2], "") << c.name;
    EXPECT_EQ(lines.back(), "INSTALLATION ABORTED") << c.name;
    EXPECT_EQ(f.Executable(), f.Original()) << c.name;
    EXPECT_FALSE(f.dir.Exists("QV.HLP")) << c.name;
    EXPECT_FALSE(f.dir.Exists("QV.CFG")) << c.name;
  }
}

TEST(QvinstTest, LoadRefusesAListLongerThanTheEditorReads) {
  tools::SampleOptions options;
  // The sample's own list must fit its 600 bytes, so it is cut to one entry: length 2, the key
  // bytes 0 and 59, the command code 174, then a zero where the next length would be. The
  // configuration loaded below carries the default layout of 1001 bytes, too long for this editor.
  options.list_size = 600;  // the default layout needs 1001 bytes
  options.list_room = std::vector<std::uint8_t>{2, 0, 59, 174, 0};
  const Folder f(options);
  f.dir.Write("QV.TXT", "help source\n");
  f.dir.Write("MY.CFG", Text(tools::SampleConfigurationFile({})));
  const RunResult result = f.Run({"/LMY.CFG"});
  EXPECT_EQ(result.exit_code, 23);
  EXPECT_EQ(Shown(result), AfterBanner({Refusal("MY.CFG", "HAS A KEYBOARD LAYOUT TOO LONG FOR QV.EXE"), "",
                                        "INSTALLATION ABORTED"}));
  EXPECT_EQ(f.Executable(), f.Original());
}

// A list room of its own: the primaries of the default layout alone, in
// code order, unlike the sample executable's list.
std::vector<std::uint8_t> PrimariesOnly() {
  // An entry is a length byte, the key bytes and the command code, so a two-byte key takes 4
  // bytes. The rest of the 1024 bytes is filled with zeros, as in the installer's own room, which
  // lets tests compare the room as a whole.
  std::vector<std::uint8_t> room;
  for (const tools::KeyBinding& b : tools::DefaultLayout()) {
    room.push_back(static_cast<std::uint8_t>(b.primary.size()));
    room.insert(room.end(), b.primary.begin(), b.primary.end());
    room.push_back(b.code);
  }
  room.resize(1024, 0);
  return room;
}

// The path of the help source comes from the build as a macro.
std::string HelpSource() { return QV_SAMPLE_HELP_SOURCE; }

// Read in binary so that line ends and control bytes stay as they are. A path that cannot be
// opened gives an empty string and no error here.
std::string ReadSource(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// An editor with a list size of 0 reads no key list: a write and a load go
// through, and the closing says that the editor has none of the keys that
// the help file names.
TEST(QvinstTest, AnEditorWithoutRoomForAKeyListTakesTheRunAndIsToldSo) {
  // Differs from the list in the sample executable, so a load that brought nothing would leave a
  // visible difference.
  const std::vector<std::uint8_t> room = PrimariesOnly();
  struct Case {
    const char* name;
    std::vector<std::string> arguments;
    std::string keys;
    std::string note;
  };
  // The key strings follow the questions in order: Enter declines fast entry, the second Enter
  // opens the first field, and \\x1b[27u is the Esc key in its escape sequence form, so that the W
  // behind it is read as a key of its own.
  const Case cases[] = {
      // No fast entry; the first field cleared and given the digit 5; W.
      {"a changed layout written", {}, "\r\rC5\r\x1b[27uW",
       "QV.EXE has no room for a key list: no keys were written; QV.HLP names them"},
      {"a layout loaded", {"/LMY.CFG"}, "", "QV.EXE has no room for a key list: it takes no keys; QV.HLP names them"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    tools::SampleOptions options;
    // Zero is a case apart: a size that is merely too small, such as 600 for 1001 bytes, has a
    // load refused, while a size of 0 lets it through with a note.
    options.list_size = 0;
    const Folder f(options);
    f.dir.Write("QV.TXT", ReadSource(HelpSource()));
    f.dir.Write("MY.CFG", Text(tools::SampleConfigurationFile(options, std::nullopt, room)));
    const RunResult result = f.Run(c.arguments, c.keys);
    EXPECT_EQ(result.exit_code, 0);
    const std::vector<std::string> lines = Shown(result);
    ASSERT_GE(lines.size(), 2u);
    // The note comes after the closing line, so success is looked for in the second row from the
    // end.
    EXPECT_EQ(lines[lines.size() - 2], "QV.EXE V3.0 successfully configured");
    EXPECT_EQ(lines.back(), c.note);
    // A write brings no byte of the list; a load the configuration's room,
    // between the area's own size word and closing byte.
    std::string expected = f.Original();
    if (!c.arguments.empty()) expected.replace(f.sample.area_offsets[Index(Area::kKeyboard)] + 2, 1024, Text(room));
    EXPECT_EQ(f.Executable(), expected);
    EXPECT_TRUE(f.dir.Exists("QV.HLP"));
  }
}

TEST(QvinstTest, LoadWritesTheLayoutBetweenTheAreasOwnSizeAndClosingByte) {
  const std::vector<std::uint8_t> room = PrimariesOnly();
  struct Case {
    const char* name;
    std::string version_field;
    std::size_t file_size;
    bool config_copy;
  };
  const Case cases[] = {
      {"written by this installer", "CFG3.0.010d", 1580, false},
      {"written for the older editor", "CFG2.10.004", 1580, false},
      {"ending behind the list room", "CFG3.0.010d", 1063, false},
      {"editor asking for a configuration copy", "CFG3.0.010d", 1580, true},
  };
  for (const Case& c : cases) {
    tools::SampleOptions options;
    // Size and closing byte are given values of their own, so a load that put other bytes around
    // the room would show in KeyboardFrame.
    options.list_size = 1000;
    options.closing_byte = 0x5C;
    options.config_copy = c.config_copy;
    const Folder f(options);
    f.dir.Write("QV.TXT", ReadSource(HelpSource()));
    // A length of 1063 cuts the file right behind the list room (39 + 1024). A load needs nothing
    // beyond that point, so the shorter file is accepted.
    const std::string file = Text(tools::SampleConfigurationFile(options, c.version_field, room)).substr(0, c.file_size);
    f.dir.Write("MY.CFG", file);
    f.dir.Chmod("MY.CFG", 0444);  // read only: it is never changed
    const RunResult result = f.Run({"/LMY.CFG"});
    EXPECT_EQ(result.exit_code, 0) << c.name;
    const std::vector<std::string> lines = Shown(result);
    ASSERT_FALSE(lines.empty()) << c.name;
    EXPECT_EQ(lines.back(), "QV.EXE V3.0 successfully configured") << c.name;

    const std::string exe = f.Executable();
    ASSERT_EQ(exe.size(), f.Original().size()) << c.name;
    EXPECT_EQ(f.KeyboardFrame(exe), f.KeyboardFrame(f.Original())) << c.name;
    const std::size_t at = f.sample.area_offsets[Index(Area::kKeyboard)];
    EXPECT_EQ(exe.substr(at + 2, 1024), Text(room)) << c.name;
    // The whole executable is compared, not only the keyboard area, so a stray write anywhere in
    // the file fails the test.
    std::string expected = f.Original();
    expected.replace(at + 2, 1024, Text(room));
    EXPECT_EQ(exe, expected) << c.name;  // nothing else changed
    EXPECT_EQ(f.dir.Read("MY.CFG"), file) << c.name;
    EXPECT_TRUE(f.dir.Exists("QV.HLP")) << c.name;
    // The copy carries the layout just loaded, not the one before it.
    EXPECT_EQ(f.dir.Exists("QV.CFG"), c.config_copy) << c.name;
    if (c.config_copy) {
      // The expected copy is built from the executable's options with the loaded room, and with no
      // version field given, so it gets the sample's default one.
      EXPECT_EQ(f.dir.Read("QV.CFG"), Text(tools::SampleConfigurationFile(options, std::nullopt, room))) << c.name;
    }
  }
}

// A QV.CFG that could not be written: the error line, the system's reason
// under it, a line that says what is kept, the closing line as ever, and the
// exit code 24. The old QV.CFG is kept whole and no temporary is left.
TEST(QvinstTest, AFailedConfigurationWriteSaysWhatIsKeptAndEndsWith24) {
  // The number in angle brackets is the system's error: 28 for a full disk, 13 for a denied
  // permission.
  const std::string full_disk = "*** ERROR <28> WRITING QV.CFG - ERASING FILE";
  const std::string no_room = "No space left on device";
  // A missing area is no system error, so the number is 0 and no reason row follows.
  const std::string area_missing = "*** ERROR <0> WRITING QV.CFG - ERASING FILE";
  const std::string extracted = "QV.EXE V3.0 configuration extracted";
  const std::string configured = "QV.EXE V3.0 successfully configured";
  struct Case {
    const char* name;
    std::vector<std::string> arguments;
    std::string keys;
    std::optional<Area> missing;  // an area QV.EXE lacks
    bool old_file;
    bool read_only;
    // An empty value means no limit, which is not the same as 0, where the very first byte of
    // QV.CFG already fails.
    std::optional<int> room;  // bytes of new space left for QV.CFG, after the help file
    int code;
    std::vector<std::string> lines;  // from "Writing Configuration items" on
  };
  const std::vector<std::string> load = {"/LMY.CFG"};
  const std::string write = "\r\x1b[27uW";  // no fast entry, leave the key editor, W
  // The limits 1579 and 1580 stand on either side of the file's size: one byte short fails and
  // keeps the old file, the exact size succeeds. In runs that load or write a layout the closing
  // line still reports success, as QV.EXE was changed before the copy failed; only the exit code
  // and the error rows tell.
  const Case cases[] = {
      {"/C, screen area missing", {"/C"}, "", Area::kScreen, false, false, {}, 24,
       {area_missing, "No QV.CFG was written", extracted}},
      {"/C, main area missing, an old QV.CFG", {"/C"}, "", Area::kMain, true, false, {}, 24,
       {area_missing, "The old QV.CFG is kept", extracted}},
      {"/C, a full disk at the first byte", {"/C"}, "", {}, false, false, 0, 24,
       {full_disk, no_room, "No QV.CFG was written", extracted}},
      {"/C, a full disk within, an old QV.CFG", {"/C"}, "", {}, true, false, 1000, 24,
       {full_disk, no_room, "The old QV.CFG is kept", extracted}},
      {"/C, a full disk at the last byte, an old QV.CFG", {"/C"}, "", {}, true, false, 1579, 24,
       {full_disk, no_room, "The old QV.CFG is kept", extracted}},
      {"/C, room for exactly the file", {"/C"}, "", {}, true, false, 1580, 0, {extracted}},
      {"/C, a read-only QV.CFG", {"/C"}, "", {}, true, true, {}, 24,
       {"*** ERROR <13> WRITING QV.CFG - ERASING FILE", "Permission denied", "The old QV.CFG is kept", extracted}},
      {"load, screen area missing", load, "", Area::kScreen, false, false, {}, 24,
       {area_missing, "No QV.CFG was written", configured}},
      {"load, a full disk, an old QV.CFG", load, "", {}, true, false, 700, 24,
       {full_disk, no_room, "The old QV.CFG is kept", configured}},
      {"written layout, a full disk", {}, write, {}, false, false, 12, 24,
       {full_disk, no_room, "No QV.CFG was written", configured}},
      {"written layout, a full disk, an old QV.CFG", {}, write, {}, true, false, 0, 24,
       {full_disk, no_room, "The old QV.CFG is kept", configured}},
      {"written layout, room enough", {}, write, {}, true, false, 1580, 0, {configured}},
  };
  const std::string old_file = "the user's only copy";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    tools::SampleOptions options;
    // Without this a load or a written layout would make no QV.CFG and there would be no write to
    // fail. An extract writes the file in any case.
    options.config_copy = true;
    if (c.missing) options.areas[Index(*c.missing)].present = false;
    const Folder f(options);
    std::vector<std::string> files = {"QV.EXE"};
    // An extract needs neither a help source nor a configuration to load. The other runs also
    // leave QV.HLP behind, even when QV.CFG fails afterwards.
    if (c.arguments != std::vector<std::string>{"/C"}) {
      f.dir.Write("QV.TXT", ReadSource(HelpSource()));
      f.dir.Write("MY.CFG", Text(tools::SampleConfigurationFile({}, std::nullopt, PrimariesOnly())));
      files = {"MY.CFG", "QV.EXE", "QV.HLP", "QV.TXT"};
    }
    std::vector<std::pair<std::string, std::string>> environment;
    if (c.room) {
      // The help file takes its bytes first; QV.EXE is written in place and takes none.
      std::size_t help = 0;
      // More than one expected file means a run that builds the help. A twin folder is run first
      // without a limit, with the same arguments and keys, just to learn the size of QV.HLP.
      if (files.size() > 1) {
        const Folder sized(options);
        sized.dir.Write("QV.TXT", ReadSource(HelpSource()));
        sized.dir.Write("MY.CFG", f.dir.Read("MY.CFG"));
        ASSERT_EQ(sized.Run(c.arguments, c.keys).exit_code, 0);
        help = sized.dir.Read("QV.HLP").size();
      }
      // The limit counts all new bytes of the run, so the help file's size is added: with a room
      // of 700 the disk is full 700 bytes into QV.CFG, and not somewhere in QV.HLP.
      environment = {{"QV_DISK_FULL_AFTER", std::to_string(help + static_cast<std::size_t>(*c.room))}};
    }
    if (c.old_file) f.dir.Write("QV.CFG", old_file);
    if (c.read_only) f.dir.Chmod("QV.CFG", 0444);
    const RunResult result = f.Run(c.arguments, c.keys, environment);
    EXPECT_EQ(result.exit_code, c.code);
    const std::vector<std::string> lines = Shown(result);
    const auto from = std::find(lines.begin(), lines.end(), "Writing Configuration items");
    // Must stop the test, because from + 1 below would step past the end if the row were missing.
    ASSERT_NE(from, lines.end()) << result.stdout_bytes;
    EXPECT_EQ(std::vector<std::string>(from + 1, lines.end()), c.lines) << result.stdout_bytes;
    // QV.CFG is expected if it was there before or if the write succeeded. The listing is compared
    // as a whole, so a temporary file left behind fails here.
    if (c.old_file || c.code == 0) files.push_back("QV.CFG");
    std::sort(files.begin(), files.end());
    EXPECT_EQ(f.dir.ListFiles(), files);
    if (c.code != 0 && c.old_file) {
      EXPECT_EQ(f.dir.Read("QV.CFG"), old_file);
    }
    if (c.code == 0) {
      EXPECT_EQ(f.dir.Read("QV.CFG").size(), 1580u);
    }
    // QV.EXE's new layout is not undone.
    EXPECT_EQ(f.Executable() == f.Original(), c.arguments == std::vector<std::string>{"/C"});
  }
}

// The steps after the last byte failing, under strace: the sync of the new
// file, its rename over the old one (the old one kept), and the sync of the
// folder (the new one in place, so the line says so and not that it is erased).
TEST(QvinstTest, AFailedSyncOrRenameOfTheConfigurationFileEndsWith24) {
  // Skipped, not failed, where tracing is not possible, as the faults cannot be made without it.
  if (!pc::testing::TracingWorks()) GTEST_SKIP() << "strace cannot run here";
  const std::string new_file = Text(tools::SampleConfigurationFile({}));
  const std::string failed = "*** ERROR <5> WRITING QV.CFG - ERASING FILE";
  struct Case {
    const char* name;
    std::string inject;
    std::vector<std::string> lines;
    std::string left;  // what QV.CFG holds afterwards
  };
  // The count picks the step: the first fsync is that of the new file, the second that of the
  // folder. Rename is named in three forms because the C library may use any of them for the same
  // call. After the rename the old file is gone, hence the other wording and content of the last
  // case.
  const Case cases[] = {
      {"the new file's sync", "fsync:error=EIO:when=1", {failed, "Input/output error", "The old QV.CFG is kept"}, "old"},
      {"the rename", "rename,renameat,renameat2:error=EIO:when=1",
       {failed, "Input/output error", "The old QV.CFG is kept"}, "old"},
      {"the folder's sync", "fsync:error=EIO:when=2",
       {"*** ERROR <5> WRITING QV.CFG", "Input/output error",
        "The new QV.CFG is in place, but its folder could not be synced"},
       new_file},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Folder f;
    f.dir.Write("QV.CFG", "old");
    pc::testing::RunSpec run;
    // The run is set up by hand because Folder::Run starts the installer directly, and here strace
    // has to start it.
    run.program = "/usr/bin/strace";
    // -f follows child processes, and -o sends the trace to /dev/null, so the output holds only
    // the installer's screen and can be compared row by row.
    run.arguments = {"-f", "-qq", "-o", "/dev/null", "-e", "inject=" + c.inject, pc::testing::ProgramPath("qvinst"),
                     "/C"};
    run.working_directory = f.dir.path();
    // The leak check of a sanitizer build cannot run under a tracer.
    run.environment = {{"ASAN_OPTIONS", "detect_leaks=0"}};
    run.timeout_seconds = 120;
    const RunResult result = pc::testing::RunProgram(run);
    EXPECT_EQ(result.exit_code, 24);
    std::vector<std::string> lines = {"Writing Configuration items"};
    lines.insert(lines.end(), c.lines.begin(), c.lines.end());
    lines.push_back("QV.EXE V3.0 configuration extracted");
    EXPECT_EQ(Shown(result), AfterBanner(lines));
    // The content shows which side of the rename the failure fell on: the old text before it, the
    // full new file after it.
    EXPECT_EQ(f.dir.Read("QV.CFG"), c.left);
    EXPECT_EQ(f.dir.ListFiles(), (std::vector<std::string>{"QV.CFG", "QV.EXE"}));
  }
}

// A QV.CFG that is a symbolic link is written where the link points, and the
// link stays; a failure there keeps the file it points to.
TEST(QvinstTest, AConfigurationFileBehindALinkIsWrittenWhereItPoints) {
  struct Case {
    const char* name;
    bool target_exists;
    std::optional<int> room;
  };
  const Case cases[] = {
      {"an existing file", true, {}},
      {"a link to no file yet", false, {}},
      {"a full disk", true, 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Folder f;
    f.dir.MakeDir("keep");
    if (c.target_exists) f.dir.Write("keep/REAL.CFG", "the user's copy");
    // The link is made even when its target does not exist, so the second case starts from a link
    // that points to nothing and expects the write to create the file there.
    f.dir.Symlink("keep/REAL.CFG", "QV.CFG");
    std::vector<std::pair<std::string, std::string>> environment;
    // An extract builds no help file, so the limit applies to QV.CFG alone: 100 of its 1580 bytes
    // fit.
    if (c.room) environment = {{"QV_DISK_FULL_AFTER", std::to_string(*c.room)}};
    const RunResult result = f.Run({"/C"}, "", environment);
    EXPECT_EQ(result.exit_code, c.room ? 24 : 0) << result.stdout_bytes;
    // is_symlink looks at the link itself. A rename over the name QV.CFG would have put a regular
    // file in its place and failed here.
    EXPECT_TRUE(std::filesystem::is_symlink(f.dir.PathOf("QV.CFG")));
    EXPECT_EQ(f.dir.Read("keep/REAL.CFG"),
              c.room ? "the user's copy" : Text(tools::SampleConfigurationFile(f.options)));
    EXPECT_EQ(f.dir.ListFiles(), (std::vector<std::string>{"QV.CFG", "QV.EXE", "keep"}));
    EXPECT_TRUE(std::filesystem::is_regular_file(f.dir.PathOf("keep/REAL.CFG")));
    // The folder the link points into may hold the one file and nothing else. ListFiles above
    // shows only the name of that folder, so a temporary left beside the target has to be looked
    // for here.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(f.dir.PathOf("keep")),
                            std::filesystem::directory_iterator()),
              1);
    if (c.room) {
      EXPECT_NE(result.stdout_bytes.find("The old QV.CFG is kept"), std::string::npos) << result.stdout_bytes;
    }
  }
}

// The same load is run twice, the second time with the extra switch, and the two help files are
// compared with each other; no fixed text is expected.
TEST(QvinstTest, NarrowHelpLinesChangeTheHelpFile) {
  std::string help[2];
  for (int narrow = 0; narrow < 2; ++narrow) {
    const Folder f;
    f.dir.Write("QV.TXT", ReadSource(HelpSource()));
    f.dir.Write("MY.CFG", Text(tools::SampleConfigurationFile({})));
    std::vector<std::string> arguments = {"/LMY.CFG"};
    if (narrow == 1) arguments.push_back("/400");
    EXPECT_EQ(f.Run(arguments).exit_code, 0);
    help[narrow] = f.dir.Read("QV.HLP");
    // Keeps two empty or broken files from standing in for a real difference.
    EXPECT_GT(help[narrow].size(), 1000u);
  }
  // Compared inside EXPECT_TRUE so that a failure does not print two whole help files.
  EXPECT_TRUE(help[0] != help[1]);
}

TEST(QvinstTest, InteractiveQuitLeavesEveryFileAlone) {
  tools::SampleOptions options;
  // With the copy asked for, a run that wrote after all would also leave a QV.CFG, which the
  // listings below would show.
  options.config_copy = true;
  const Folder f(options);
  f.dir.Write("QV.TXT", ReadSource(HelpSource()));
  // With no keys every question takes its way out: no fast entry, leave the
  // key editor, Q at the write question.
  const RunResult result = f.Run({});
  EXPECT_EQ(result.exit_code, 0);
  EXPECT_EQ(result.stdout_bytes.find("successfully configured"), std::string::npos);
  EXPECT_NE(result.stdout_bytes.find("QV.EXE V3.0 configuration aborted"), std::string::npos);
  EXPECT_EQ(f.Executable(), f.Original());
  EXPECT_EQ(f.dir.ListFiles(), (std::vector<std::string>{"QV.EXE", "QV.TXT"}));

  // Files of an earlier run stay as they were: the answer Q, typed this time
  // after Enter (no fast entry) and Esc (leave the key editor).
  f.dir.Write("QV.HLP", "the help of an earlier run");
  // Both files hold text the installer would never write, so a rewrite could not go unseen.
  f.dir.Write("QV.CFG", "the configuration of an earlier run");
  // A small q is taken as well as a capital one.
  const RunResult typed = f.Run({}, "\r\x1b[27uq");
  EXPECT_EQ(typed.exit_code, 0);
  EXPECT_EQ(typed.stdout_bytes.find("successfully configured"), std::string::npos);
  EXPECT_EQ(f.Executable(), f.Original());
  EXPECT_EQ(f.dir.Read("QV.HLP"), "the help of an earlier run");
  EXPECT_EQ(f.dir.Read("QV.CFG"), "the configuration of an earlier run");
  EXPECT_EQ(f.dir.ListFiles(), (std::vector<std::string>{"QV.CFG", "QV.EXE", "QV.HLP", "QV.TXT"}));
}

TEST(QvinstTest, InteractiveWriteRebuildsTheListInCodeOrder) {
  tools::SampleOptions options;
  options.config_copy = true;
  const Folder f(options);
  f.dir.Write("QV.TXT", ReadSource(HelpSource()));
  // Enter: no fast entry; Esc leaves the key editor; W writes.
  const RunResult result = f.Run({}, "\r\x1b[27uW");
  EXPECT_EQ(result.exit_code, 0);
  const std::vector<std::string> lines = Shown(result);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back(), "QV.EXE V3.0 successfully configured");

  // The same bindings, now each command's primary then secondary in code order.
  std::vector<std::uint8_t> rebuilt;
  // Builds the expected room on its own from the layout table, one entry of length, keys and code
  // for each sequence. A command without a secondary gets no entry at all, since a zero length is
  // what the unused rest of the room holds.
  for (const tools::KeyBinding& b : tools::DefaultLayout()) {
    for (const std::string& keys : {b.primary, b.secondary}) {
      if (keys.empty()) continue;
      rebuilt.push_back(static_cast<std::uint8_t>(keys.size()));
      rebuilt.insert(rebuilt.end(), keys.begin(), keys.end());
      rebuilt.push_back(b.code);
    }
  }
  rebuilt.resize(1024, 0);
  const std::string exe = f.Executable();
  const std::size_t at = f.sample.area_offsets[Index(Area::kKeyboard)];
  EXPECT_EQ(exe.substr(at + 2, 1024), Text(rebuilt));
  // The bindings are unchanged but the sample's list has another order, so the executable must
  // differ; if it did not, the check of the room above would prove nothing about the write.
  EXPECT_NE(exe, f.Original());
  EXPECT_EQ(f.KeyboardFrame(exe), f.KeyboardFrame(f.Original()));
  EXPECT_TRUE(f.dir.Exists("QV.HLP"));
  // The copy is made from the rebuilt list, so the file and the executable carry the same 1024
  // bytes.
  EXPECT_EQ(f.dir.Read("QV.CFG"), Text(tools::SampleConfigurationFile(options, std::nullopt, rebuilt)));
}

TEST(QvinstTest, InteractiveRunWithoutKeyboardAreaIsFatal) {
  tools::SampleOptions options;
  options.areas[Index(Area::kKeyboard)].present = false;
  const Folder f(options);
  f.dir.Write("QV.TXT", ReadSource(HelpSource()));
  // Without the keyboard area there is nothing to edit, so the run ends with 1 before any question
  // is asked, and neither help nor configuration is written.
  const RunResult result = f.Run({});
  EXPECT_EQ(result.exit_code, 1);
  EXPECT_EQ(Shown(result), (std::vector<std::string>{"", "Unable to locate keyboard installation area - press Enter"}));
  EXPECT_EQ(f.Executable(), f.Original());
  EXPECT_EQ(f.dir.ListFiles(), (std::vector<std::string>{"QV.EXE", "QV.TXT"}));
}

TEST(QvinstTest, BiosOutputAndNoSnowShowTheSameScreensAsDirectOutput) {
  // Character left once more at the front: the third definition's warning
  // stands on row 1 when the fast-entry question is asked.
  std::vector<std::uint8_t> three = {1, 'q', 0};
  const std::vector<std::uint8_t> list = tools::DefaultCommandList();
  three.insert(three.end(), list.begin(), list.end());
  // The three extra bytes must still fit the list room of 1024.
  ASSERT_LE(three.size(), 1024u);
  // The first two key strings have no W: after Esc the input ends, which counts as quitting, so
  // the executable stays as it was. The last two write. In the third, \\x1bOP is the sequence a
  // terminal sends for F1, given to a field just cleared with C.
  const struct {
    const char* what;
    std::optional<std::vector<std::uint8_t>> room;
    std::string keys;
  } cases[] = {
      {"quit from the key editor", std::nullopt, "\r\x1b[27u"},
      {"a third definition, then fast entry", three, "Y\r98\r6\x1b[27u"},
      {"a refused conflict", std::nullopt, "\r\rC\x1bOP\r\x1b[27uW"},
      {"written", std::nullopt, "\r\rC7\r\x1b[27uW"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    tools::SampleOptions options;
    options.list_room = c.room;
    std::string shown[3], written[3];
    const char* switches[] = {nullptr, "/G", "/Q"};
    // The run without a switch comes first and is the one the other two are measured against, both
    // for the screen bytes and for the executable left behind.
    for (int n = 0; n < 3; ++n) {
      const Folder f(options);
      f.dir.Write("QV.TXT", ReadSource(HelpSource()));
      const RunResult result = f.Run(switches[n] != nullptr ? std::vector<std::string>{switches[n]}
                                                            : std::vector<std::string>{},
                                     c.keys);
      EXPECT_EQ(result.exit_code, 0);
      shown[n] = result.stdout_bytes;
      written[n] = f.Executable();
    }
    EXPECT_EQ(shown[1], shown[0]) << "direct:\n" << shown[0] << "\n/G:\n" << shown[1];
    EXPECT_EQ(shown[2], shown[0]) << "direct:\n" << shown[0] << "\n/Q:\n" << shown[2];
    // Joined into one truth value, so a failure does not print three binary files.
    EXPECT_TRUE(written[1] == written[0] && written[2] == written[0]);
  }
}

TEST(QvinstTest, LoadNameIsAPathWithoutSwitches) {
  const Folder f;
  f.dir.MakeDir("Cfg");
  f.dir.Write("Cfg/QV.CFG", "not a configuration file");
  // An extract wins over a load, so if the path were searched for switches, its \"/C\" would turn
  // this run into an extract that ends with 0 and writes a QV.CFG in the top folder.
  const std::string path = f.dir.PathOf("Cfg/QV.CFG");  // holds "/C"
  // Names are cut at 70 characters. With a longer scratch path the file would not be found, and
  // the 21 below would come from that and not from the file's content.
  ASSERT_LE(path.size(), 70u);
  const RunResult result = f.Run({"/L" + path});
  EXPECT_EQ(result.exit_code, 21);  // a load run, not an extract run
  EXPECT_FALSE(f.dir.Exists("QV.CFG"));
}

// The sample maker as the demo and the tests use it from the shell.
pc::testing::RunResult MakeSample(const ScratchDir& dir, std::vector<std::string> arguments) {
  pc::testing::RunSpec run;
  run.program = pc::testing::ProgramPath("make-sample-qvexe");
  run.arguments = std::move(arguments);
  run.working_directory = dir.path();
  return pc::testing::RunProgram(run);
}

TEST(MakeSampleQvexeTest, WritesTheSampleTheOptionsAskFor) {
  ScratchDir dir;
  // Each option on this command line has its counterpart in the SampleOptions set below; the two
  // lists must be changed together.
  const RunResult made = MakeSample(dir, {"QV.EXE", "--version", "2.10.004", "--config-copy", "--list-size", "700",
                                          "--without", "screen", "--at", "main=70000", "--cut-at", "70300"});
  EXPECT_EQ(made.exit_code, 0) << made.stderr_bytes;
  tools::SampleOptions options;
  options.version = "2.10.004";
  options.config_copy = true;
  options.list_size = 700;
  options.areas[Index(Area::kScreen)].present = false;
  options.areas[Index(Area::kMain)].marker_offset = 70000;
  options.cut_at = 70300;
  // The tool and the test share the builder, so this checks how the command line is read and not
  // what a sample ought to contain.
  EXPECT_EQ(dir.Read("QV.EXE"), Text(tools::BuildSampleExecutable(options).bytes));
  EXPECT_EQ(dir.ListFiles(), std::vector<std::string>{"QV.EXE"});
}

TEST(MakeSampleQvexeTest, RefusesWhatItCannotMake) {
  // The list size is stored in a two-byte word, so 65536 is the first value that does not fit.
  // Keyboard at 5 and screen at 10 overlap because the keyboard area alone takes more than 1000
  // bytes.
  const std::vector<std::vector<std::string>> command_lines = {
      {},
      {"QV.EXE", "--without", "printer"},
      {"QV.EXE", "--at", "main=0"},
      {"QV.EXE", "--at", "main"},
      {"QV.EXE", "--list-size", "65536"},
      {"QV.EXE", "--version"},
      {"QV.EXE", "--at", "main=999999999999"},  // no room for a file that large
      {"QV.EXE", "--at", "keyboard=5", "--at", "screen=10"},  // areas over one another
      {"QV.EXE", "--at", "user=9010"},                        // over the screen area
      {"QV.EXE", "OTHER.EXE"},
  };
  for (const auto& arguments : command_lines) {
    ScratchDir dir;
    const RunResult made = MakeSample(dir, arguments);
    const std::string shown = arguments.empty() ? "(none)" : arguments.back();
    EXPECT_EQ(made.exit_code, 2) << shown;
    EXPECT_NE(made.stderr_bytes.find("usage: make-sample-qvexe"), std::string::npos) << shown;
    // Nothing may be left behind, not even a partly written file: the arguments have to be judged
    // before the output is made.
    EXPECT_TRUE(dir.ListFiles().empty()) << shown;
  }
}

}  // namespace

// The maintenance run as a user meets it: the real program, headless, in a
// scratch folder; keys on standard input, the final screen on standard output.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "dictionary/aux_dict_reader.h"
#include "dictionary/main_dict_reader.h"
#include "dictionary/main_dict_writer.h"
#include "dictionary/word_coding.h"
#include "pc/testing/program_run.h"
#include "pc/testing/read_faults.h"
#include "pc/testing/same_bytes.h"
#include "pc/testing/scratch_dir.h"

namespace {

using pc::testing::RunResult;
using pc::testing::ScratchDir;

const std::string kEnter = "\r";
const std::string kEsc = "\x1b[27u";
const std::string kUp = "\x1b[A";
const std::string kDown = "\x1b[B";
const std::string kDel = "\x1b[3~";
const std::string kCtrlEnd = "\x1b[1;5F";
const std::string kCtrlHome = "\x1b[1;5H";
const std::string kFrame = "\xE2\x95\x91";  // the window's side, in UTF-8

// Keys that replace an entry's text: Del as often as the default is long,
// then the new text.
std::string Replace(const std::string& text, std::size_t old_length = 11) {
  std::string keys;
  for (std::size_t i = 0; i < old_length; ++i) keys += kDel;
  return keys + text;
}

// The main dictionary the writer makes of these words: byte for byte what a
// run must leave.
std::string DictionaryOf(const std::vector<std::string>& words) {
  std::set<std::pair<int, std::string>> entries;
  for (const std::string& w : words) {
    std::string coded = dictionary::EncodeWord(w);
    if (coded.size() > 48) coded.resize(48);
    entries.insert({dictionary::WordBin(w), coded});
  }
  ScratchDir dir;
  dictionary::MainDictWriter writer;
  EXPECT_TRUE(writer.Create(dir.PathOf("X.LEX")));
  for (const auto& [bin, coded] : entries) writer.AddWord(bin, coded);
  writer.Finish();
  writer.Close();
  return dir.Read("X.LEX");
}

// A change file of these words, one a line.
std::string Lines(const std::vector<std::string>& words) {
  std::string text;
  for (const std::string& w : words) text += w + "\r\n";
  return text;
}

struct Screen {
  std::vector<std::string> lines;  // whole-screen rows from 1
  explicit Screen(const std::string& out) {
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
  }
  // A row of the window's interior (1-based), without the frame and the
  // blanks at its end.
  std::string Row(int row) const {
    const std::size_t at = static_cast<std::size_t>(row) + 1;
    if (at >= lines.size()) return {};
    std::string line = lines[at];
    if (line.rfind(kFrame, 0) == 0) line.erase(0, kFrame.size());
    if (line.size() >= kFrame.size() && line.compare(line.size() - kFrame.size(), kFrame.size(), kFrame) == 0)
      line.erase(line.size() - kFrame.size());
    while (!line.empty() && line.back() == ' ') line.pop_back();
    return line;
  }
  // The interior rows from first to last.
  std::vector<std::string> Rows(int first, int last) const {
    std::vector<std::string> rows;
    for (int r = first; r <= last; ++r) rows.push_back(Row(r));
    return rows;
  }
  // The window's interior as one text, rows padded to its width: a message
  // that wraps at the window's edge reads as one.
  std::string Flat() const {
    std::string all;
    for (int r = 1; r <= 18; ++r) {
      std::string row = Row(r);
      row.resize(78, ' ');
      all += row;
    }
    return all;
  }
  bool ShowsWrapped(const std::string& text) const { return Flat().find(text) != std::string::npos; }
  // The message, and the hint of its wait behind it after " - " where the
  // row has room for both (its last cell kept free), else at the start of
  // the next row.
  bool ShowsWithHint(const std::string& message, const std::string& hint) const {
    const std::string all = Flat();
    const std::size_t at = all.find(message);
    if (at == std::string::npos) return false;
    const std::size_t end = at + message.size();
    const std::size_t column = end % 78;
    if (column != 0 && column + 3 + hint.size() <= 77) return all.compare(end, 3 + hint.size(), " - " + hint) == 0;
    const std::size_t next_row = column == 0 ? end : end - column + 78;
    return all.compare(next_row, hint.size(), hint) == 0;
  }
  bool Shows(const std::string& text) const {
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(text) != std::string::npos; });
  }
};

using pc::testing::SameBytes;

std::size_t Beeps(const RunResult& result) {
  return static_cast<std::size_t>(std::count(result.stderr_bytes.begin(), result.stderr_bytes.end(), '\x07'));
}

// A scratch folder and the program run there.
struct Folder {
  ScratchDir dir;
  // How the program names files here: the full path in capitals.
  std::string Name(const std::string& file) const {
    std::string full = dir.PathOf(file);
    std::transform(full.begin(), full.end(), full.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return full;
  }
  RunResult Run(const std::string& keys, std::vector<std::pair<std::string, std::string>> env = {}) const {
    pc::testing::RunSpec run;
    run.program = pc::testing::ProgramPath("qvlex");
    run.working_directory = dir.path();
    run.stdin_bytes = keys;
    run.environment = std::move(env);
    run.timeout_seconds = 120;
    RunResult result = pc::testing::RunProgram(run);
    EXPECT_FALSE(result.timed_out);
    EXPECT_EQ(result.exit_code, 0);
    return result;
  }
  std::vector<std::string> Files() const { return dir.ListFiles(); }
};

// The statistics line of a dictionary holding these words (each once).
std::string StatisticsLine(const std::vector<std::string>& words) {
  std::set<std::pair<int, std::string>> entries;
  for (const std::string& w : words) entries.insert({dictionary::WordBin(w), dictionary::EncodeWord(w)});
  std::vector<int> counts(4097, 0);
  int used = 0, longest = 0, longest_bin = 0, total = 0;
  for (const auto& [bin, coded] : entries) {
    if (counts[static_cast<std::size_t>(bin)]++ == 0) ++used;
    ++total;
    if (counts[static_cast<std::size_t>(bin)] > longest) {
      longest = counts[static_cast<std::size_t>(bin)];
      longest_bin = bin;
    }
  }
  return "Bins used = " + std::to_string(used) + ", Longest = #" + std::to_string(longest_bin) + " with " +
         std::to_string(longest) + " entries, Average = " + std::to_string(used == 0 ? 0 : total / used);
}

const std::string kAllEnter = kEnter + kEnter + kEnter + kEnter;
const std::vector<std::string> kOldWords = {"apple", "banana", "cherry", "damson", "elder"};
// The old dictionary after the usual change file has added its new words.
const std::vector<std::string> kOldWordsWithFigAndGrape = {"apple", "banana", "cherry", "damson",
                                                           "elder", "fig",    "grape"};

TEST(QvlexRunTest, HelpAndVersionTouchNothing) {
  Folder f;
  for (const char* argument : {"--help", "--version"}) {
    pc::testing::RunSpec run;
    run.program = pc::testing::ProgramPath("qvlex");
    run.working_directory = f.dir.path();
    run.arguments = {argument};
    const RunResult r = pc::testing::RunProgram(run);
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_NE(r.stdout_bytes.find("qvlex"), std::string::npos);
  }
  pc::testing::RunSpec run;
  run.program = pc::testing::ProgramPath("qvlex");
  run.arguments = {"--help"};
  const RunResult help = pc::testing::RunProgram(run);
  for (const char* text : {"/G", "/R", "/B", "/Q", "Ctrl-Alt-S", "Scroll Lock", "65535"})
    EXPECT_NE(help.stdout_bytes.find(text), std::string::npos) << text;
  // The usual other ways of asking give the same answer, and draw no screen.
  for (const char* argument : {"-h", "/?"}) {
    run.arguments = {argument};
    run.working_directory = f.dir.path();
    const RunResult other = pc::testing::RunProgram(run);
    EXPECT_EQ(other.exit_code, 0) << argument;
    EXPECT_EQ(other.stdout_bytes, help.stdout_bytes) << argument;
  }
  EXPECT_TRUE(f.Files().empty());
}

TEST(QvlexRunTest, UntouchedFormWithoutSourceAsksAndBuildsTheDictionary) {
  Folder f;
  f.dir.Write("QV_AUX.DIC", "Apple\napple\nAPPLE\nice cream\n   \nzebra\r\nbanana\rApple\n");
  const RunResult r = f.Run(kAllEnter + "Y" + kEnter);
  const Screen s(r.stdout_bytes);
  EXPECT_EQ(s.lines[1].rfind("\xE2\x95\x94\xE2\x95\x90", 0), 0u);  // the double frame from row 2
  EXPECT_TRUE(s.Shows(" SPELL ORVEL - Word Orvel Main Dictionary Maintenance V3.0 "));
  EXPECT_EQ(s.Rows(1, 4), (std::vector<std::string>{
                              "Source Dictionary : QV_MAIN.LEX", "Target Dictionary : QV_MAIN.LEX",
                              "Add or Delete records: A     or C to convert dictionary formats",
                              "Change File: QV_AUX.DIC"}));
  const std::vector<std::string> words = {"apple", "banana", "icecream", "zebra"};
  EXPECT_EQ(s.Rows(6, 14), (std::vector<std::string>{
                               // The question's row is cleared once it is answered.
                               "Creating work file",
                               "Pass  1 Reading  Sorting Writing  Done",
                               "Processed 4 words",
                               StatisticsLine(words),
                               "",
                               "Dictionary " + f.Name("QV_MAIN.LEX") + " written with 4 words",
                               // Apple twice, but not on adjacent lines: counted twice, stored once.
                               "Input file " + f.Name("QV_AUX.DIC") + " contained 5 words",
                               "                        4 words added",
                               ""}));
  EXPECT_TRUE(SameBytes(f.dir.Read("QV_MAIN.LEX"), DictionaryOf(words)));
  EXPECT_EQ(f.Files(), (std::vector<std::string>{"QV_AUX.DIC", "QV_MAIN.LEX"}));
  EXPECT_EQ(Beeps(r), 0u);
}

// A word list the size of a large real one (some 284 000 words of small
// letters and apostrophes, CR LF, about 3.2 MB), made up here: first letters
// about as often as in English, so that no work file takes more than 65535.
std::vector<std::string> GeneratedWordList() {
  const std::string firsts = "abcdefghijklmnopqrstuvwxyz";
  const int first_weights[26] = {60, 55, 90, 55, 40, 40, 32, 35, 35, 8, 10, 32, 55,
                                 25, 30, 75, 5, 50, 110, 50, 40, 15, 25, 2, 3, 3};
  const std::string later = "eisatnrlocdugpmhbyfjkqvwxz";
  const int later_weights[26] = {120, 90, 90, 80, 80, 70, 70, 60, 60, 50, 40, 40, 30,
                                 30, 30, 30, 20, 20, 15, 3, 8, 2, 10, 10, 3, 3};
  std::mt19937 random(20261220);
  std::discrete_distribution<int> first(std::begin(first_weights), std::end(first_weights));
  std::discrete_distribution<int> next(std::begin(later_weights), std::end(later_weights));
  std::vector<std::string> words;
  for (int i = 0; i < 284035; ++i) {
    std::string word(1, firsts[static_cast<std::size_t>(first(random))]);
    const int length = 2 + static_cast<int>(random() % 9) + static_cast<int>(random() % 8);
    while (static_cast<int>(word.size()) < length) word += later[static_cast<std::size_t>(next(random))];
    if (random() % 10 == 0) word += "'s";
    words.push_back(word);
  }
  return words;
}

TEST(QvlexRunTest, ABenchmarkSizedListGivesTheDictionaryOfAPlainSort) {
  Folder f;
  const std::vector<std::string> words = GeneratedWordList();
  f.dir.Write("QV_AUX.DIC", Lines(words));
  const RunResult r = f.Run(kAllEnter + "Y" + kEnter);
  const Screen s(r.stdout_bytes);
  const std::set<std::string> distinct(words.begin(), words.end());
  EXPECT_TRUE(s.Shows("Dictionary " + f.Name("QV_MAIN.LEX") + " written with " + std::to_string(distinct.size()) +
                      " words"))
      << s.Flat();
  EXPECT_TRUE(SameBytes(f.dir.Read("QV_MAIN.LEX"), DictionaryOf(words)));
  EXPECT_EQ(f.Files(), (std::vector<std::string>{"QV_AUX.DIC", "QV_MAIN.LEX"}));
}

TEST(QvlexRunTest, AddRunKeepsTheOldDictionaryAsBackupAndItsPermissions) {
  Folder f;
  const std::string old = DictionaryOf(kOldWords);
  f.dir.Write("QV_MAIN.LEX", old);
  f.dir.Chmod("QV_MAIN.LEX", 0640);
  f.dir.Write("QV_MAIN.BAK", "an older backup");
  f.dir.Write("QV_AUX.DIC", "Cherry\nfig\nbanana\ngrape\nAPPLE\n");
  const RunResult r = f.Run(kAllEnter);
  const Screen s(r.stdout_bytes);
  const std::vector<std::string>& all = kOldWordsWithFigAndGrape;
  EXPECT_EQ(s.Rows(6, 14), (std::vector<std::string>{
                               "Creating work file", "Pass  1 Reading  Sorting Writing  Done", "Processed 7 words",
                               StatisticsLine(all), "",
                               "Dictionary " + f.Name("QV_MAIN.LEX") + " written with 7 words",
                               "Old dictionary saved as " + f.Name("QV_MAIN.BAK") + " contains 5 words",
                               "Input file " + f.Name("QV_AUX.DIC") + " contained 5 words",
                               "                        2 words added"}));
  EXPECT_TRUE(SameBytes(f.dir.Read("QV_MAIN.LEX"), DictionaryOf(all)));
  EXPECT_TRUE(SameBytes(f.dir.Read("QV_MAIN.BAK"), old));
  EXPECT_EQ(f.dir.Mode("QV_MAIN.LEX"), 0640u);
  EXPECT_EQ(f.Files(), (std::vector<std::string>{"QV_AUX.DIC", "QV_MAIN.BAK", "QV_MAIN.LEX"}));
}

TEST(QvlexRunTest, DeleteRunRemovesTheListedWordsOnly) {
  Folder f;
  const std::string old = DictionaryOf(kOldWords);
  f.dir.Write("QV_MAIN.LEX", old);
  f.dir.Write("QV_AUX.DIC", "banana\nquince\nELDER\n");
  const RunResult r = f.Run(kEnter + kEnter + "D" + kEnter);
  const Screen s(r.stdout_bytes);
  const std::vector<std::string> kept = {"apple", "cherry", "damson"};
  EXPECT_EQ(s.Row(3), "Add or Delete records: D     or C to convert dictionary formats");
  EXPECT_EQ(s.Rows(8, 14), (std::vector<std::string>{
                               "Processed 3 words", StatisticsLine(kept), "",
                               "Dictionary " + f.Name("QV_MAIN.LEX") + " written with 3 words",
                               "Old dictionary saved as " + f.Name("QV_MAIN.BAK") + " contains 5 words",
                               "Input file " + f.Name("QV_AUX.DIC") + " contained 3 words",
                               "                        2 words deleted"}));
  EXPECT_TRUE(SameBytes(f.dir.Read("QV_MAIN.LEX"), DictionaryOf(kept)));
  EXPECT_TRUE(SameBytes(f.dir.Read("QV_MAIN.BAK"), old));
}

TEST(QvlexRunTest, AddRunIntoAnotherTargetLeavesTheSourceAlone) {
  Folder f;
  const std::string old = DictionaryOf(kOldWords);
  f.dir.Write("QV_MAIN.LEX", old);
  f.dir.Write("QV_AUX.DIC", "fig\n");
  const RunResult r = f.Run(kEnter + Replace("new.lex") + kEnter + kEnter + kEnter);
  const Screen s(r.stdout_bytes);
  EXPECT_EQ(s.Row(2), "Target Dictionary : NEW.LEX");
  EXPECT_EQ(s.Row(11), "Dictionary " + f.Name("NEW.LEX") + " written with 6 words");
  EXPECT_EQ(s.Row(12), "Old dictionary saved as " + f.Name("QV_MAIN.LEX") + " contains 5 words");
  EXPECT_TRUE(SameBytes(f.dir.Read("QV_MAIN.LEX"), old));
  std::vector<std::string> all = kOldWords;
  all.push_back("fig");
  EXPECT_TRUE(SameBytes(f.dir.Read("NEW.LEX"), DictionaryOf(all)));
  EXPECT_EQ(f.Files(), (std::vector<std::string>{"NEW.LEX", "QV_AUX.DIC", "QV_MAIN.LEX"}));
}

// Chains of an auxiliary dictionary: letters, a doubled letter as one byte
// with bit 7 set, the shared-prefix count as the terminal byte.
std::string AuxDictionary() {
  std::string file(dictionary::kAuxHeaderSize, '\0');
  auto entry = [&](int bin) {
    const auto offset = static_cast<std::uint32_t>(file.size());
    for (int i = 0; i < 4; ++i) file[dictionary::kAuxDirectoryOffset + 4 * static_cast<std::size_t>(bin) + static_cast<std::size_t>(i)] = static_cast<char>(offset >> (8 * i));
  };
  entry(0);
  file += std::string("a\xF0le\x00y\x04\x00", 8);  // apple, apply
  entry(7);
  file += std::string("Zebra\x00" "apple\x00\x00", 13);  // kept as it is; apple again
  return file;
}

TEST(QvlexRunTest, ConvertRunTurnsAnAuxiliaryDictionaryIntoAMainOne) {
  Folder f;
  f.dir.Write("QV_AUX.DIC", AuxDictionary());
  // The change-file entry can be edited (a file that is not there), but a
  // conversion does not open it.
  const RunResult r = f.Run(Replace("qv_aux.dic") + kEnter + kEnter + "c" + Replace("none.txt", 10) + kEnter);
  const Screen s(r.stdout_bytes);
  const std::vector<std::string> words = {"apple", "apply", "Zebra"};
  std::vector<std::string> rows = {"Creating 10 Work Files"};
  for (int pass = 1; pass <= 10; ++pass)
    rows.push_back(std::string(pass < 10 ? "Pass  " : "Pass ") + std::to_string(pass) + " Reading  Sorting Writing  Done");
  rows.push_back("Processed 3 words");
  rows.push_back(StatisticsLine(words));
  // Row 20 lies outside the window: the report follows the statistics, and
  // the window scrolls.
  rows.push_back("Dictionary " + f.Name("QV_MAIN.LEX") + " written with 3 words");
  rows.push_back("Old dictionary saved as " + f.Name("QV_AUX.DIC") + " contains 4 words");
  rows.push_back("");
  EXPECT_EQ(s.Rows(3, 18), rows);
  EXPECT_FALSE(s.Shows("Input file"));
  EXPECT_TRUE(SameBytes(f.dir.Read("QV_MAIN.LEX"), DictionaryOf(words)));
  EXPECT_EQ(f.Files(), (std::vector<std::string>{"QV_AUX.DIC", "QV_MAIN.LEX"}));
}


TEST(QvlexRunTest, EscInTheFormEndsWithoutTouchingAnything) {
  struct Case {
    std::string keys;
    std::size_t beeps;
  };
  // A run-mode entry left empty beeps, also when Esc leaves it.
  for (const Case& c : {Case{kEsc, 0}, Case{kEnter + kEnter + kDel + kEsc, 1}, Case{kEnter + kEnter + kEnter + kEsc, 0},
                        Case{kEnter + kEnter + "x" + kDel + kEsc, 2}}) {
    Folder f;
    f.dir.Write("QV_AUX.DIC", "fig\n");
    const RunResult r = f.Run(c.keys);
    EXPECT_EQ(Beeps(r), c.beeps);
    EXPECT_EQ(f.Files(), std::vector<std::string>{"QV_AUX.DIC"});
    EXPECT_EQ(Screen(r.stdout_bytes).Row(6), "");
  }
}

TEST(QvlexRunTest, FormKeysMoveBetweenEntries) {
  struct Case {
    const char* name;
    std::string keys;
    std::size_t beeps;
    std::vector<std::string> rows;  // rows 3 and 4
  };
  const std::string mode_d = "Add or Delete records: D     or C to convert dictionary formats";
  const std::string mode_a = "Add or Delete records: A     or C to convert dictionary formats";
  const Case cases[] = {
      // A letter fills the mode entry and moves straight on; a wrong one or an empty entry beeps.
      {"mode", kEnter + kEnter + "x" + kDel + kEnter + "d" + kEnter, 2, {mode_d, "Change File: QV_AUX.DIC"}},
      {"ctrl-end", kCtrlEnd + Replace("other.txt", 10) + kEnter, 0, {mode_a, "Change File: OTHER.TXT"}},
      {"tab down pgdn", "\t" + kDown + "\x1b[6~" + Replace("other.txt", 10) + kEnter, 0,
       {mode_a, "Change File: OTHER.TXT"}},
      {"up", kEnter + kEnter + kEnter + kUp + "D" + kEnter, 0, {mode_d, "Change File: QV_AUX.DIC"}},
      {"ctrl-home", kEnter + kEnter + "d" + kCtrlHome + kEnter + kEnter + kEnter + kEnter, 0,
       {mode_d, "Change File: QV_AUX.DIC"}},
      {"up stops at the first", kUp + "\x1b[5~" + kEnter + kEnter + "d" + kEnter, 0,
       {mode_d, "Change File: QV_AUX.DIC"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Folder f;
    const RunResult r = f.Run(c.keys);
    const Screen s(r.stdout_bytes);
    EXPECT_EQ(Beeps(r), c.beeps);
    EXPECT_EQ(s.Row(3), c.rows[0]);
    // The change file is missing: its message stands on the message row,
    // not behind the name, with the key it waits for.
    const std::string change = c.rows[1].substr(std::string("Change File: ").size());
    EXPECT_EQ(s.Row(4), c.rows[1]);
    EXPECT_EQ(s.Rows(6, 7), (std::vector<std::string>{"IO error 2 on file " + f.Name(change),
                                                     "No such file or directory - press Enter"}));
    EXPECT_TRUE(f.Files().empty());
  }
}

TEST(QvlexRunTest, NamesAreRefusedAtColumnFiveRowSix) {
  struct Case {
    const char* name;
    std::string keys;
    std::string source, target, message;
  };
  const std::string both = "For Add or Delete both source and target must be .LEX";
  const std::string convert = "Convert source must be .DIC and target must be .LEX";
  const Case cases[] = {
      // Small letters are shown and kept in capitals; a name without "." gets one, and no .LEX.
      {"source without .LEX", Replace("mydict") + kAllEnter, "MYDICT", "QV_MAIN.LEX", both},
      {"target without .LEX", kEnter + Replace("new.dic") + kEnter + kEnter + kEnter, "QV_MAIN.LEX", "NEW.DIC", both},
      {"convert from .LEX", kEnter + kEnter + "C" + kEnter, "QV_MAIN.LEX", "QV_MAIN.LEX", convert},
      {"convert to .DIC", Replace("qv_aux.dic") + kEnter + Replace("new.dic") + kEnter + "C" + kEnter, "QV_AUX.DIC",
       "NEW.DIC", convert},
      {"target is the change file", kEnter + Replace("qv_aux.lex") + kEnter + kEnter + Replace("qv_aux.lex", 10) + kEnter,
       "QV_MAIN.LEX", "QV_AUX.LEX", "Target dictionary and change file must not be the same file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Folder f;
    f.dir.Write("QV_AUX.DIC", "fig\n");
    f.dir.Write("QV_AUX.LEX", "fig\n");
    const RunResult r = f.Run(c.keys);
    const Screen s(r.stdout_bytes);
    EXPECT_EQ(s.Row(1), "Source Dictionary : " + c.source);
    EXPECT_EQ(s.Row(2), "Target Dictionary : " + c.target);
    EXPECT_EQ(s.Row(6), "    " + c.message);
    EXPECT_EQ(f.Files(), (std::vector<std::string>{"QV_AUX.DIC", "QV_AUX.LEX"}));
    EXPECT_EQ(f.dir.Read("QV_AUX.LEX"), "fig\n");
  }
}

TEST(QvlexRunTest, ALinkToTheChangeFileIsTheSameFile) {
  Folder f;
  f.dir.Write("QV_AUX.DIC", "fig\n");
  f.dir.Symlink("QV_AUX.DIC", "LINK.LEX");
  const RunResult r = f.Run(kEnter + Replace("link.lex") + kEnter + kEnter + kEnter);
  EXPECT_EQ(Screen(r.stdout_bytes).Row(6), "    Target dictionary and change file must not be the same file");
  EXPECT_EQ(f.dir.Read("QV_AUX.DIC"), "fig\n");
}

// The name the new dictionary is first written under may be the change
// file's: creating it would empty the list before it is read.
TEST(QvlexRunTest, AChangeFileUnderTheTargetsTemporaryNameIsRefused) {
  struct Case {
    const char* name;
    std::string keys;
    bool old_dictionary;
  };
  const Case cases[] = {
      {"target is the source", kEnter + kEnter + kEnter + Replace("qv_main.$$$", 10) + kEnter, true},
      {"no source, accepted", kEnter + kEnter + kEnter + Replace("qv_main.$$$", 10) + kEnter + "Y" + kEnter, false},
      {"target is there", kEnter + Replace("new.lex") + kEnter + kEnter + Replace("new.$$$", 10) + kEnter, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Folder f;
    const std::string old = DictionaryOf(kOldWords);
    if (c.old_dictionary) f.dir.Write("QV_MAIN.LEX", old);
    f.dir.Write("NEW.LEX", "the dictionary that was there");
    f.dir.Write("QV_MAIN.$$$", "fig\ngrape\n");
    f.dir.Write("NEW.$$$", "fig\ngrape\n");
    const RunResult r = f.Run(c.keys);
    EXPECT_EQ(Screen(r.stdout_bytes).Row(6), "    Target dictionary and change file must not be the same file");
    EXPECT_EQ(f.dir.Read("QV_MAIN.$$$"), "fig\ngrape\n");
    EXPECT_EQ(f.dir.Read("NEW.$$$"), "fig\ngrape\n");
    if (c.old_dictionary) {
      EXPECT_TRUE(SameBytes(f.dir.Read("QV_MAIN.LEX"), old));
    }
    EXPECT_EQ(f.dir.Read("NEW.LEX"), "the dictionary that was there");
    EXPECT_FALSE(f.dir.Exists("QV_MAIN.BAK"));
  }
}

TEST(QvlexRunTest, MissingSourceQuestionTakesTheFirstLetterOfALine) {
  struct Case {
    std::string answer;
    bool goes_on;
  };
  const Case cases[] = {{"N\r", false}, {"no thanks\r", false}, {"\rx\ryes\r", true}, {"y\r", true}, {"", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    Folder f;
    f.dir.Write("QV_AUX.DIC", "fig\n");
    const RunResult r = f.Run(kAllEnter + c.answer);
    const Screen s(r.stdout_bytes);
    if (c.goes_on) {
      // The question and the lines typed are gone; the run's own lines stand there.
      EXPECT_EQ(s.Rows(6, 8), (std::vector<std::string>{"Creating work file", "Pass  1 Reading  Sorting Writing  Done",
                                                         "Processed 1 words"}));
      EXPECT_EQ(s.Row(11), "Dictionary " + f.Name("QV_MAIN.LEX") + " written with 1 words");
      // No line about an old dictionary.
      EXPECT_EQ(s.Row(12), "Input file " + f.Name("QV_AUX.DIC") + " contained 1 words");
      EXPECT_EQ(s.Row(13), "                        1 words added");
      EXPECT_EQ(f.Files(), (std::vector<std::string>{"QV_AUX.DIC", "QV_MAIN.LEX"}));
    } else {
      EXPECT_EQ(s.Row(6).rfind("    Source Dictionary not found is this ok? : (Y/N)", 0), 0u);
      EXPECT_EQ(f.Files(), std::vector<std::string>{"QV_AUX.DIC"});
    }
  }
}

// The question plainly waits again: what it ignored is gone from the screen.
TEST(QvlexRunTest, AnIgnoredAnswerToTheMissingSourceQuestionIsClearedAndEscEmptiesTheLine) {
  const std::string question = "    Source Dictionary not found is this ok? : (Y/N)";
  struct Case {
    const char* name;
    std::string keys;  // the key input ends in the middle of the question
  };
  const Case cases[] = {
      {"a wrong answer", "x\r"},
      {"an empty line", "\r\r"},
      {"esc", "yes" + kEsc},
      {"a long wrong answer over two rows", std::string(60, 'x') + "\r"},
      {"a wrong answer, then esc", "x\ryes" + kEsc},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Folder f;
    f.dir.Write("QV_AUX.DIC", "fig\n");
    const RunResult r = f.Run(kAllEnter + c.keys);
    const Screen s(r.stdout_bytes);
    EXPECT_EQ(s.Rows(6, 8), (std::vector<std::string>{question, "", ""})) << s.Flat();
    EXPECT_EQ(Beeps(r), 0u);
    EXPECT_EQ(f.Files(), std::vector<std::string>{"QV_AUX.DIC"});
  }
}

TEST(QvlexRunTest, FilesThatCannotBeOpenedOrCreatedEndTheRunWithTheirErrorNumber) {
  struct Case {
    const char* name;
    std::string keys;
    std::string file;  // named in the message
    int code;
    std::string reason;  // in the hint of the wait
  };
  const Case cases[] = {
      {"change file missing", kEnter + kEnter + kEnter + Replace("none.txt", 10) + kEnter, "NONE.TXT", 2, "No such file or directory"},
      // The change file is opened before the source: no question about a missing source.
      {"change file and source missing",
       Replace("none.lex") + kEnter + Replace("none.lex") + kEnter + kEnter + Replace("none.txt", 10) + kEnter,
       "NONE.TXT", 2, "No such file or directory"},
      {"source of a delete run missing", Replace("none.lex") + kEnter + Replace("new.lex") + kEnter + "D" + kEnter,
       "NONE.LEX", 2, "No such file or directory"},
      {"source of a conversion missing", Replace("none.dic") + kEnter + kEnter + "C" + kEnter, "NONE.DIC", 2, "No such file or directory"},
      // Only a source that is not there gets the question.
      {"source a folder", Replace("dir.lex") + kEnter + Replace("new.lex") + kEnter + kEnter + kEnter, "DIR.LEX", 21,
       "Is a directory"},
      // A short name leaves room for the hint behind the message.
      {"short name", Replace("d.lex") + kEnter + Replace("new.lex") + kEnter + kEnter + kEnter, "D.LEX", 21,
       "Is a directory"},
      // The new dictionary is first written beside the target.
      {"target cannot be created", kEnter + Replace("nodir/x.lex") + kEnter + kEnter + kEnter, "NODIR/X.$$$", 2,
       "No such file or directory"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Folder f;
    f.dir.Write("QV_AUX.DIC", "fig\n");
    f.dir.MakeDir("DIR.LEX");
    f.dir.MakeDir("D.LEX");
    const std::string old = DictionaryOf(kOldWords);
    f.dir.Write("QV_MAIN.LEX", old);
    // The wait for Enter after the message ends with the key input.
    const RunResult r = f.Run(c.keys);
    const Screen s(r.stdout_bytes);
    // From column 1 of the message row, whatever the form left the cursor.
    const std::string message = "IO error " + std::to_string(c.code) + " on file " + f.Name(c.file);
    EXPECT_EQ(s.Flat().find(message), 78u * 5) << s.Flat();
    EXPECT_TRUE(s.ShowsWithHint(message, c.reason + " - press Enter")) << s.Flat();
    EXPECT_FALSE(s.Shows("not found is this ok?"));
    EXPECT_TRUE(SameBytes(f.dir.Read("QV_MAIN.LEX"), old));
    EXPECT_EQ(f.Files(), (std::vector<std::string>{"D.LEX", "DIR.LEX", "QV_AUX.DIC", "QV_MAIN.LEX"}));
  }
}

// A folder with an old dictionary and a change file, for the runs that must
// leave the old dictionary as it was.
struct OldDictionaryFolder : Folder {
  explicit OldDictionaryFolder(const std::string& change = "fig\ngrape\n") {
    dir.Write("QV_MAIN.LEX", old);
    dir.Write("QV_AUX.DIC", change);
  }
  ::testing::AssertionResult OldIntact() const {
    if (dir.Exists("QV_MAIN.BAK")) return ::testing::AssertionFailure() << "a backup was made";
    return SameBytes(dir.Read("QV_MAIN.LEX"), old);
  }
  // Nothing of the run's own is left: only the user's two files.
  ::testing::AssertionResult NothingLeftBehind() const {
    const std::vector<std::string> files = Files();
    if (files == std::vector<std::string>{"QV_AUX.DIC", "QV_MAIN.LEX"}) return ::testing::AssertionSuccess();
    auto failure = ::testing::AssertionFailure() << "files:";
    for (const std::string& name : files) failure << " " << name;
    return failure;
  }
  std::string old = DictionaryOf(kOldWords);
};

// A source under the name its backup or the new dictionary would take
// would be lost: refused before anything is created.
TEST(QvlexRunTest, ASourceUnderTheBackupOrTemporaryNameIsRefused) {
  struct Case {
    const char* name;
    std::string source;  // file name, as typed
    std::string keys;
    std::string message;
    bool auxiliary;
  };
  const std::string bak = "    Source dictionary must not have the extension BAK";
  const std::string temp = "    Source dictionary must not have the extension $$$";
  const Case cases[] = {
      {"add into itself, .BAK", "QV.LEX.BAK", Replace("qv.lex.bak") + kEnter + Replace("qv.lex.bak") + kEnter + kEnter + kEnter, bak, false},
      {"delete from itself, .BAK", "QV.LEX.BAK", Replace("qv.lex.bak") + kEnter + Replace("qv.lex.bak") + kEnter + "D" + kEnter, bak, false},
      {"add into itself, .$$$", "QV.LEX.$$$", Replace("qv.lex.$$$") + kEnter + Replace("qv.lex.$$$") + kEnter + kEnter + kEnter, temp, false},
      {"convert into a target that is there", "QV_AUX.$$$",
       Replace("qv_aux.$$$") + kEnter + Replace("qv_aux.lex") + kEnter + "C" + kEnter, temp, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OldDictionaryFolder f;
    const std::string source = c.auxiliary ? AuxDictionary() : f.old;
    f.dir.Write(c.source, source);
    f.dir.Write("QV_AUX.LEX", "there");
    const RunResult r = f.Run(c.keys);
    EXPECT_EQ(Screen(r.stdout_bytes).Row(6), c.message);
    EXPECT_TRUE(SameBytes(f.dir.Read(c.source), source));
    EXPECT_TRUE(f.OldIntact());
    EXPECT_EQ(f.dir.Read("QV_AUX.LEX"), "there");
    EXPECT_EQ(f.Files().size(), 4u);
  }
}

// A target under its own backup's or a temporary's name would be replaced by
// the new dictionary as its backup, or removed as a leftover: refused in
// every mode before anything is created, whether it is there or not.
TEST(QvlexRunTest, ATargetNamedLikeItsBackupOrATemporaryIsRefused) {
  const std::string refused = "    Target dictionary must not be named like its backup or a temporary";
  struct Case {
    const char* target;  // on disk
    char mode;
  };
  const Case cases[] = {
      {"x.lex.bak", 'A'}, {"X.LEX.BAK", 'D'}, {"x.lex.Bak", 'C'}, {"x.lex.$$$", 'A'}, {"x.lex.$$$", 'C'},
      {"x.lex.$$1", 'D'}, {"X.LEX.$$9", 'A'}, {"x.lex.$$5", 'C'},
  };
  for (const Case& c : cases) {
    for (bool there : {true, false}) {
      SCOPED_TRACE(std::string(c.target) + " " + c.mode + (there ? " there" : " not there"));
      OldDictionaryFolder f;
      f.dir.Write("QV_AUX.DIC", c.mode == 'C' ? AuxDictionary() : "fig\n");
      if (there) f.dir.Write(c.target, f.old);
      std::string lower = c.target;
      std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
      const std::string source = c.mode == 'C' ? Replace("qv_aux.dic") : "";
      const std::string mode = c.mode == 'A' ? kEnter : std::string(1, c.mode);
      const RunResult r = f.Run(source + kEnter + Replace(lower) + kEnter + mode + kEnter);
      EXPECT_EQ(Screen(r.stdout_bytes).Row(6), refused);
      std::vector<std::string> files = {"QV_AUX.DIC", "QV_MAIN.LEX"};
      if (there) files.push_back(c.target);
      std::sort(files.begin(), files.end());
      EXPECT_EQ(f.Files(), files);
      if (there) {
        EXPECT_TRUE(SameBytes(f.dir.Read(c.target), f.old));
      }
      EXPECT_TRUE(f.OldIntact());
    }
  }
  // Into itself, with no source there: refused after the question.
  Folder f;
  f.dir.Write("QV_AUX.DIC", "fig\n");
  const RunResult r = f.Run(Replace("x.lex.$$2") + kEnter + Replace("x.lex.$$2") + kEnter + kEnter + kEnter + "Y" + kEnter);
  EXPECT_EQ(Screen(r.stdout_bytes).Row(6), refused);
  EXPECT_EQ(f.Files(), (std::vector<std::string>{"QV_AUX.DIC"}));
  // A source that is only read may have such a name.
  OldDictionaryFolder g;
  g.dir.Write("OTHER.BAK", AuxDictionary());
  const RunResult converted = g.Run(Replace("other.bak") + kEnter + Replace("words.lex") + kEnter + "C" + kEnter);
  EXPECT_TRUE(Screen(converted.stdout_bytes).Shows("Dictionary " + g.Name("WORDS.LEX") + " written with 3 words"));
  EXPECT_TRUE(SameBytes(g.dir.Read("OTHER.BAK"), AuxDictionary()));
}

// Every file of a folder and its bytes.
std::map<std::string, std::string> Contents(const ScratchDir& dir) {
  std::map<std::string, std::string> all;
  for (const std::string& name : dir.ListFiles()) all[name] = dir.Read(name);
  return all;
}

// A read error is an error, never the end of the file: whichever read of the
// old dictionary, the change file (the encoding's judgement included) or the
// auxiliary dictionary fails, the run ends with "IO error 5 on file NAME"
// and nothing is renamed. A failed read past all the run needed may leave
// the run's whole work done.
TEST(QvlexRunTest, AReadErrorOnAnyReadOfAnyInputEndsTheRunAndRenamesNothing) {
  if (!pc::testing::TracingWorks()) GTEST_SKIP() << "strace cannot run here";
  std::vector<std::string> old_words, new_words, aux_words;
  for (int i = 0; i < 4000; ++i) old_words.push_back("w" + std::to_string(i * 7919 % 100003) + "q");
  std::string change;  // past the text reader's first load, the accented word last
  for (int i = 0; i < 12000; ++i) change += "n" + std::to_string(i) + "x\n";
  change += "ch\xC3\xA9" "chias\n";
  std::string aux(dictionary::kAuxHeaderSize, '\0');  // one chain in bin 0
  for (int i = 0; i < 1500; ++i) aux += "a" + std::to_string(i) + "z" + std::string(1, '\0');
  aux += '\0';
  for (int i = 0; i < 4; ++i) aux[dictionary::kAuxDirectoryOffset + static_cast<std::size_t>(i)] = static_cast<char>(dictionary::kAuxHeaderSize >> (8 * i));
  const std::map<std::string, std::string> start = {
      {"EN.LEX", DictionaryOf(old_words)}, {"ADD.TXT", change}, {"AUX.DIC", aux}};
  const std::string add = Replace("en.lex") + kEnter + Replace("en.lex") + kEnter;
  struct Case {
    const char* name;
    std::string keys;
    const char* failing;
  };
  const Case cases[] = {
      {"add", add + kEnter + Replace("add.txt", 10) + kEnter, "EN.LEX"},
      {"add", add + kEnter + Replace("add.txt", 10) + kEnter, "ADD.TXT"},
      {"delete", add + "D" + Replace("add.txt", 10) + kEnter, "EN.LEX"},
      {"delete", add + "D" + Replace("add.txt", 10) + kEnter, "ADD.TXT"},
      {"convert", Replace("aux.dic") + kEnter + Replace("en.lex") + kEnter + "C" + kEnter, "AUX.DIC"},
      {"convert", Replace("aux.dic") + kEnter + Replace("en.lex") + kEnter + "C" + kEnter, "EN.LEX"},
  };
  for (const Case& c : cases) {
    Folder f;
    for (const auto& [name, bytes] : start) f.dir.Write(name, bytes);
    pc::testing::RunSpec run;
    run.program = pc::testing::ProgramPath("qvlex");
    run.working_directory = f.dir.path();
    run.stdin_bytes = c.keys;
    run.timeout_seconds = 120;
    const int reads = pc::testing::ReadsOf(run, f.dir.PathOf(c.failing));
    const std::map<std::string, std::string> done = Contents(f.dir);
    ASSERT_NE(done, start) << c.name;
    bool reported = false;
    for (int n = 1; n <= reads; ++n) {
      SCOPED_TRACE(std::string(c.name) + ", read " + std::to_string(n) + " of " + c.failing);
      Folder again;
      for (const auto& [name, bytes] : start) again.dir.Write(name, bytes);
      run.working_directory = again.dir.path();
      const RunResult r = pc::testing::RunWithReadFailing(run, again.dir.PathOf(c.failing), n);
      EXPECT_EQ(r.exit_code, 0);
      const Screen s(r.stdout_bytes);
      if (!s.ShowsWrapped("IO error 5 on file " + again.Name(c.failing))) {
        EXPECT_TRUE(s.Shows(" written with ")) << r.stdout_bytes;
        EXPECT_EQ(Contents(again.dir), done);
        continue;
      }
      reported = true;
      EXPECT_FALSE(s.Shows(" written with "));
      EXPECT_EQ(Contents(again.dir), start);
    }
    EXPECT_TRUE(reported) << c.name << " " << c.failing;
  }
}

// Names are compared once completed: a relative and a full path, or small
// letters, name the same dictionary, which is then written beside itself.
TEST(QvlexRunTest, TheSameDictionaryUnderAnotherSpellingIsWrittenBesideItself) {
  const std::vector<std::string>& all = kOldWordsWithFigAndGrape;
  for (const std::string& spelling : {std::string("./qv_main.lex"), std::string("sub/../QV_MAIN.LEX"), std::string()}) {
    OldDictionaryFolder f;
    f.dir.MakeDir("SUB");
    const std::string target = spelling.empty() ? f.dir.PathOf("qv_main.lex") : spelling;
    SCOPED_TRACE(target);
    if (target.size() > 58) continue;  // a scratch folder too deep for the entry
    const RunResult r = f.Run(kEnter + Replace(target) + kEnter + kEnter + kEnter);
    const Screen s(r.stdout_bytes);
    EXPECT_EQ(s.Row(11), "Dictionary " + f.Name("QV_MAIN.LEX") + " written with 7 words");
    EXPECT_EQ(s.Row(12), "Old dictionary saved as " + f.Name("QV_MAIN.BAK") + " contains 5 words");
    EXPECT_TRUE(SameBytes(f.dir.Read("QV_MAIN.BAK"), f.old));
    EXPECT_TRUE(SameBytes(f.dir.Read("QV_MAIN.LEX"), DictionaryOf(all)));
    EXPECT_EQ(f.Files(), (std::vector<std::string>{"QV_AUX.DIC", "QV_MAIN.BAK", "QV_MAIN.LEX", "SUB"}));
  }
}

// The run creates its work files and sorted list while the words are still
// to be read, and deletes them at its end: a word source under one of those
// names would be lost.
TEST(QvlexRunTest, AWordSourceUnderAWorkFileNameIsRefused) {
  struct Case {
    std::string file;
    std::string keys;
    std::string message;
  };
  const std::string change = "    Change file must not be a work file of the run";
  const Case cases[] = {
      {"$$SORT$$.0", kEnter + kEnter + kEnter + Replace("$$sort$$.0", 10) + kEnter, change},
      {"$$SORT$$.9", kEnter + kEnter + "D" + Replace("$$sort$$.9", 10) + kEnter, change},
      {"$$WORK$$.SRT", kEnter + kEnter + kEnter + Replace("$$work$$.srt", 10) + kEnter, change},
      {"$$SORT$$.4", Replace("$$sort$$.4") + kEnter + kEnter + "C" + kEnter,
       "    Source dictionary must not be a work file of the run"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    OldDictionaryFolder f;
    f.dir.Write(c.file, "fig\ngrape\n");
    const RunResult r = f.Run(c.keys);
    EXPECT_EQ(Screen(r.stdout_bytes).Row(6), c.message);
    EXPECT_EQ(f.dir.Read(c.file), "fig\ngrape\n");
    EXPECT_TRUE(f.OldIntact());
    EXPECT_EQ(f.Files().size(), 3u);
  }
}

bool HaveFullDevice() { return std::ifstream("/dev/full").good(); }

// The file layer's disk that fills up after so many bytes.
using Environment = std::vector<std::pair<std::string, std::string>>;
Environment DiskFullAfter(std::size_t bytes) { return {{"QV_DISK_FULL_AFTER", std::to_string(bytes)}}; }
// What a run writes before its first work file: the new dictionary's header
// and directory.
constexpr std::size_t kPlaceholderBytes = 16452;
// The bytes of the work file of a one-file run over these distinct words.
std::size_t WorkFileBytes(const std::vector<std::string>& words) {
  std::size_t bytes = 0;
  for (const std::string& w : words) bytes += std::min<std::size_t>(dictionary::EncodeWord(w).size(), 48) + 3;
  return bytes;
}

TEST(QvlexRunTest, AFullDiskStopsTheWriterAndKeepsTheOldDictionary) {
  OldDictionaryFolder f;
  const RunResult r = f.Run(kAllEnter, DiskFullAfter(0));
  const Screen s(r.stdout_bytes);
  EXPECT_TRUE(s.ShowsWithHint("IO error 28 writing file " + f.Name("QV_MAIN.$$$"),
                              "No space left on device - press Enter"))
      << s.Flat();
  EXPECT_TRUE(f.OldIntact());
  EXPECT_TRUE(f.NothingLeftBehind());
}

TEST(QvlexRunTest, WorkFileAndSortedListFailuresEndTheRunAtOnce) {
  struct Case {
    const char* name;
    void (*prepare)(const ScratchDir&);
    Environment environment;
    std::string message;
  };
  const std::size_t work_file = WorkFileBytes({"fig", "grape"});
  const Case cases[] = {
      {"work file cannot be created", [](const ScratchDir& d) { d.MakeDir("$$SORT$$.0"); }, {},
       "** IO ERROR 21 ON WORK FILE #0"},
      {"work file on a full disk", [](const ScratchDir&) {}, DiskFullAfter(kPlaceholderBytes),
       "** IO ERROR 28 ON WORK FILE #0"},
      {"sorted list cannot be created", [](const ScratchDir& d) { d.MakeDir("$$WORK$$.SRT"); }, {},
       "** IO ERROR 21 ON SORT OUTPUT"},
      // Found by the flush before " Done".
      {"sorted list on a full disk", [](const ScratchDir&) {}, DiskFullAfter(kPlaceholderBytes + work_file),
       "** IO ERROR 28 ON SORT FILE"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OldDictionaryFolder f;
    c.prepare(f.dir);
    const RunResult r = f.Run(kAllEnter, c.environment);
    EXPECT_TRUE(Screen(r.stdout_bytes).Shows(c.message));
    EXPECT_TRUE(f.OldIntact());
    if (c.environment.empty()) continue;  // the folder planted stays
    EXPECT_TRUE(f.NothingLeftBehind());
  }
}

// The run under strace, every write to one of its files failing with ENOSPC:
// a full disk met by that file alone. Empty when strace cannot run here.
std::string RunWithWritesFailing(const Folder& f, const std::string& file) {
  if (std::system("strace -qq -o /dev/null true >/dev/null 2>&1") != 0) return {};
  pc::testing::RunSpec run;
  run.program = "/usr/bin/strace";
  run.arguments = {"-f", "-qq", "-o", "/dev/null", "-P", f.dir.PathOf(file), "-e", "inject=write:error=ENOSPC",
                   pc::testing::ProgramPath("qvlex")};
  run.working_directory = f.dir.path();
  run.stdin_bytes = kAllEnter;
  // The leak check of a sanitizer build cannot run under a tracer.
  run.environment = {{"ASAN_OPTIONS", "detect_leaks=0"}};
  run.timeout_seconds = 120;
  const RunResult result = pc::testing::RunProgram(run);
  EXPECT_EQ(result.exit_code, 0);
  return result.stdout_bytes;
}

// Records wait in buffers, yet a write that fails is reported as the write it
// belongs to: each pass's sorted records reach the file before " Done", the
// work files' records before the distribution ends.
TEST(QvlexRunTest, AFullDiskUnderTheSortedListOrAWorkFileIsReportedByItsWrite) {
  // Above 40000 bytes (ten work files), every word in the fourth (bins of r).
  std::string many;
  for (int i = 0; i < 7000; ++i) many += "r" + std::to_string(i) + "\r\n";
  // Ten work files again, with fewer records than one block of the writer
  // takes, padded by blank lines: the failure is met by the last flush.
  std::string few(40000, ' ');
  for (int i = 0; i < 1000; ++i) few += "r" + std::to_string(i) + "\r\n";
  const std::string done = " Reading  Sorting Writing  Done";
  const std::string writing = " Reading  Sorting Writing";
  const std::string failed = "** IO ERROR 28 ON SORT FILE - No space left on device";
  struct Case {
    const char* name;
    std::string change;
    std::string file;
    std::vector<std::string> rows;  // 6 to 11
  };
  const Case cases[] = {
      {"sorted list, one work file", "fig\ngrape\n", "$$WORK$$.SRT",
       {"Creating work file", "Pass  1" + writing, failed, "", "", ""}},
      {"sorted list, the fourth of ten passes", many, "$$WORK$$.SRT",
       {"Creating 10 Work Files", "Pass  1" + done, "Pass  2" + done, "Pass  3" + done, "Pass  4" + writing, failed}},
      {"first work file", "fig\ngrape\n", "$$SORT$$.0",
       {"Creating work file", "0 Words", "** IO ERROR 28 ON WORK FILE #0 - No space left on device", "", "", ""}},
      {"fourth of ten work files, at the last flush", few, "$$SORT$$.3",
       {"Creating 10 Work Files", "960 Words", "** IO ERROR 28 ON WORK FILE #3 - No space left on device", "", "", ""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OldDictionaryFolder f(c.change);
    const std::string out = RunWithWritesFailing(f, c.file);
    if (out.empty()) GTEST_SKIP() << "strace cannot run here";
    EXPECT_EQ(Screen(out).Rows(6, 11), c.rows);
    EXPECT_TRUE(f.OldIntact());
  }
}

// The counter of row 7 is written before it is raised, at 0, 64, 128...;
// a work file on a full disk stops the run with the last one standing.
TEST(QvlexRunTest, TheDistributionCounterStandsAtEachSixtyFourthWord) {
  struct Case {
    int words;
    std::string counter;
  };
  for (const Case& c : {Case{1, "0 Words"}, Case{64, "0 Words"}, Case{65, "64 Words"}, Case{130, "128 Words"}}) {
    SCOPED_TRACE(c.words);
    std::vector<std::string> words;
    for (int i = 0; i < c.words; ++i) words.push_back("w" + std::string(1, static_cast<char>('a' + i / 26)) +
                                                      std::string(1, static_cast<char>('a' + i % 26)));
    OldDictionaryFolder f(Lines(words));
    const RunResult r = f.Run(kAllEnter, DiskFullAfter(kPlaceholderBytes));
    // The message on a row of its own below the counter, with the reason for its number.
    EXPECT_EQ(Screen(r.stdout_bytes).Rows(7, 8),
              (std::vector<std::string>{c.counter, "** IO ERROR 28 ON WORK FILE #0 - No space left on device"}));
    EXPECT_TRUE(f.OldIntact());
  }
}

TEST(QvlexRunTest, MemoryTooShortForTheSortEndsWithItsMessage) {
  OldDictionaryFolder f;
  // Enough for the dictionaries' directories, not for the sort's pointer page.
  const RunResult r = f.Run(kAllEnter, {{"QV_MEMORY_BUDGET", "40000"}});
  const Screen s(r.stdout_bytes);
  EXPECT_EQ(s.Row(7), "** SORT - INSUFFICIENT MEMORY");
  EXPECT_TRUE(f.OldIntact());
  EXPECT_TRUE(f.NothingLeftBehind());
}

TEST(QvlexRunTest, MoreThan65535RecordsInOneWorkFileEndBeforeAnyRename) {
  // The same two words on alternating lines: each line is a record, all in
  // one work file; the record count wraps past 65535. Under the message, the
  // first letters the work file takes, its limit and the ways forward.
  struct Case {
    std::string words;
    std::vector<std::string> rows;
  };
  const Case cases[] = {
      {"a\ne\n",
       {"Pass  1 Reading", "** SORT - TOO MANY ELEMENTS TO SORT",
        "work file #0 (words beginning with a, d or e) is over its limit of 65,535",
        "words: split the list, or use qvdict add, which takes lists of any size", ""}},
      // The work files before it are sorted, one row each, and the window
      // scrolls.
      {"hello\nyes\n",
       {"Pass 10 Reading", "** SORT - TOO MANY ELEMENTS TO SORT",
        "work file #9 (words beginning with b, h, w, x, y, z or another character) is",
        "over its limit of 65,535 words: split the list, or use qvdict add, which",
        "takes lists of any size", ""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.words);
    std::string change;
    for (int i = 0; i < 33000; ++i) change += c.words;
    OldDictionaryFolder f(change);
    const RunResult r = f.Run(kAllEnter);
    const Screen s(r.stdout_bytes);
    int pass_row = 1;
    while (pass_row < 25 && s.Row(pass_row) != c.rows.front()) ++pass_row;
    EXPECT_EQ(s.Rows(pass_row, pass_row + static_cast<int>(c.rows.size()) - 1), c.rows) << s.Flat();
    EXPECT_TRUE(f.OldIntact());
    EXPECT_TRUE(f.NothingLeftBehind());
  }
}

TEST(QvlexRunTest, AChangeFileThatCannotBeReadEndsBeforeAnyRename) {
  OldDictionaryFolder f;
  // Opens, but every read fails (EIO).
  const RunResult r = f.Run(kEnter + kEnter + kEnter + Replace("/proc/self/mem", 10) + kEnter);
  const Screen s(r.stdout_bytes);
  EXPECT_EQ(s.Row(8), "IO error 5 on file /PROC/SELF/MEM. - Input/output error - press Enter");
  EXPECT_TRUE(f.OldIntact());
}

TEST(QvlexRunTest, AnEmptyChangeFileRewritesTheOldDictionary) {
  for (const std::string change : {"", "   \r\n\t\n\x1a" "after the end\n"}) {
    OldDictionaryFolder f(change);
    const RunResult r = f.Run(kAllEnter);
    const Screen s(r.stdout_bytes);
    // The message stood on the merge row while the run waited (see the tests
    // on a terminal); the progress line takes the whole row after it.
    EXPECT_EQ(s.Row(8), "Processed 5 words");
    EXPECT_EQ(s.Row(12), "Old dictionary saved as " + f.Name("QV_MAIN.BAK") + " contains 5 words");
    EXPECT_EQ(s.Row(13), "Input file " + f.Name("QV_AUX.DIC") + " contained 0 words");
    EXPECT_EQ(s.Row(14), "                        0 words added");
    EXPECT_TRUE(SameBytes(f.dir.Read("QV_MAIN.LEX"), f.old));
    EXPECT_TRUE(SameBytes(f.dir.Read("QV_MAIN.BAK"), f.old));
  }
}

TEST(QvlexRunTest, TenWorkFilesAboveFortyThousandBytes) {
  struct Case {
    std::size_t extra;  // bytes beyond 40000
    bool ten;
  };
  for (const Case c : {Case{0, false}, Case{1, true}}) {
    SCOPED_TRACE(c.extra);
    std::vector<std::string> words;
    std::string change;
    for (int i = 0; i < 4000; ++i) {
      char word[16];
      std::snprintf(word, sizeof word, "word%05d", i);
      words.push_back(word);
      change += std::string(word) + "\n";
    }
    change.insert(0, c.extra, ' ');
    ASSERT_EQ(change.size(), 40000 + c.extra);
    Folder f;
    f.dir.Write("QV_AUX.DIC", change);
    const RunResult r = f.Run(kAllEnter + "Y" + kEnter);
    const Screen s(r.stdout_bytes);
    // All the words share one bin, a chain over 100.
    const std::vector<std::string> tail = {"Processed 4000 words", StatisticsLine(words), "There are 1 chains > 100",
                                           "Dictionary " + f.Name("QV_MAIN.LEX") + " written with 4000 words"};
    if (c.ten) {
      // Merge from row 17 and the report below it: the window has scrolled by five rows.
      EXPECT_EQ(s.Row(1).rfind("Creating 10 Work Files", 0), 0u);
      EXPECT_EQ(s.Row(11), "Pass 10 Reading  Sorting Writing  Done");
      EXPECT_EQ(s.Rows(12, 15), tail);
    } else {
      EXPECT_EQ(s.Row(6).rfind("Creating work file", 0), 0u);
      EXPECT_EQ(s.Row(7), "Pass  1 Reading  Sorting Writing  Done");
      EXPECT_EQ(s.Rows(8, 11), tail);
    }
    EXPECT_TRUE(SameBytes(f.dir.Read("QV_MAIN.LEX"), DictionaryOf(words)));
    EXPECT_EQ(f.Files(), (std::vector<std::string>{"QV_AUX.DIC", "QV_MAIN.LEX"}));
  }
}

// The reader the merge takes the old words from forgives damage (a record
// cut short ends its chain, the header is not compared): a source is checked
// whole before the run writes anything, and refused with the first damage
// in it, as qvdict verify finds it.
TEST(QvlexRunTest, ADamagedSourceIsRefusedBeforeAnythingIsWritten) {
  // Chains of bins 17, 148, 352, 3456 and 3616 at 16453, 16459, 16464,
  // 16470 and 16476; 16482 bytes.
  const std::string sound = DictionaryOf(kOldWords);
  ASSERT_EQ(sound.size(), 16482u);
  std::string flipped = sound;
  flipped[64 + 4 * 148 + 2] ^= 1;  // 16459 + 65536
  ScratchDir scratch;
  dictionary::MainDictWriter writer;  // "zebra" filed in the chain of bin 0
  ASSERT_TRUE(writer.Create(scratch.PathOf("D.LEX")));
  writer.AddWord(0, dictionary::EncodeWord("zebra"));
  writer.Finish();
  writer.Close();
  struct Case {
    const char* name;
    std::string source;
    std::string damage;  // after "is damaged at offset "
  };
  const Case cases[] = {
      {"a flipped directory entry", flipped,
       "656: the directory's offset 81995 of bin 148 lies beyond the end of the file"},
      {"cut inside the header", sound.substr(0, 10), "10: not a main dictionary (its header differs)"},
      {"cut inside the directory", sound.substr(0, 5000), "5000: the directory is cut short"},
      {"cut after the directory", sound.substr(0, 16452), "16452: the data area's first byte is missing"},
      {"cut inside a chain", sound.substr(0, 16467),
       "13888: the directory's offset 16470 of bin 3456 lies beyond the end of the file"},
      {"cut before the last end byte", sound.substr(0, 16481), "16481: the chain of bin 3616 has no end"},
      {"not a dictionary", "apple\r\nbanana\r\n", "0: not a main dictionary (its header differs)"},
      {"a word under another bin's chain", scratch.Read("D.LEX"),
       "16452: a word filed under bin 0 that belongs to bin " + std::to_string(dictionary::WordBin("zebra"))},
  };
  for (const Case& c : cases) {
    for (const bool with_backup : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (with_backup ? ", a backup there" : ""));
      for (const std::string& keys : {kAllEnter, kEnter + kEnter + "D" + kEnter, kEnter + Replace("new.lex") + kEnter + kEnter + kEnter}) {
        OldDictionaryFolder f;
        f.old = c.source;
        f.dir.Write("QV_MAIN.LEX", f.old);
        if (with_backup) f.dir.Write("QV_MAIN.BAK", sound);
        const Screen s(f.Run(keys).stdout_bytes);
        const std::string message = "Dictionary " + f.Name("QV_MAIN.LEX") + " is damaged at offset " + c.damage +
                                    "; nothing has been renamed. " +
                                    (with_backup ? "Its backup is " + f.Name("QV_MAIN.BAK") + "; " : "") +
                                    "qvdict salvage writes the words it still holds into a new dictionary";
        EXPECT_TRUE(s.ShowsWithHint(message, "press Enter")) << s.Flat();
        EXPECT_EQ(s.Flat().find(message), 78u * 5) << s.Flat();
        EXPECT_TRUE(SameBytes(f.dir.Read("QV_MAIN.LEX"), f.old));
        std::vector<std::string> files = {"QV_AUX.DIC", "QV_MAIN.LEX"};
        if (with_backup) {
          EXPECT_TRUE(SameBytes(f.dir.Read("QV_MAIN.BAK"), sound));
          files.push_back("QV_MAIN.BAK");
        }
        std::sort(files.begin(), files.end());
        EXPECT_EQ(f.Files(), files);
      }
    }
  }
  // A file of 0 bytes is still a dictionary without words.
  OldDictionaryFolder f;
  f.old.clear();
  f.dir.Write("QV_MAIN.LEX", f.old);
  const Screen s(f.Run(kAllEnter).stdout_bytes);
  EXPECT_TRUE(s.Shows("Dictionary " + f.Name("QV_MAIN.LEX") + " written with 2 words")) << s.Flat();
  EXPECT_TRUE(SameBytes(f.dir.Read("QV_MAIN.LEX"), DictionaryOf({"fig", "grape"})));
  EXPECT_EQ(f.dir.Read("QV_MAIN.BAK"), "");
}

// Any bit of the old dictionary flipped: the run refuses it before anything
// is renamed exactly when qvdict verify finds it damaged; else it keeps every
// word the file holds.
TEST(QvlexRunTest, ABitFlippedOldDictionaryIsRefusedExactlyWhenVerifyFindsDamage) {
  std::vector<std::string> words;
  for (int i = 0; i < 300; ++i) words.push_back("w" + std::to_string(i * 7919 % 100003) + "q");
  const std::string old = DictionaryOf(words);
  std::mt19937 random(21);
  int refused = 0, completed = 0;
  for (int n = 0; n < 120; ++n) {
    // Half in the header and directory, half in the chains.
    const std::size_t at = n % 2 == 0 ? random() % 16452 : 16452 + random() % (old.size() - 16452);
    const int bit = static_cast<int>(random() % 8);
    SCOPED_TRACE("byte " + std::to_string(at) + " bit " + std::to_string(bit));
    OldDictionaryFolder f("fig\nzebra\n");
    f.old = old;
    f.old[at] = static_cast<char>(f.old[at] ^ (1 << bit));
    f.dir.Write("QV_MAIN.LEX", f.old);
    pc::testing::RunSpec verify;
    verify.program = pc::testing::ProgramPath("qvdict");
    verify.arguments = {"verify", f.dir.PathOf("QV_MAIN.LEX")};
    const bool damaged = pc::testing::RunProgram(verify).exit_code != 0;
    pc::testing::RunSpec list = verify;
    list.arguments = {"list", "--encoding", "cp865", f.dir.PathOf("QV_MAIN.LEX")};
    const std::string held = damaged ? "" : pc::testing::RunProgram(list).stdout_bytes;
    const bool add = n % 4 < 2;
    const Screen s(f.Run(add ? kAllEnter : kEnter + kEnter + "D" + kEnter).stdout_bytes);
    if (damaged) {
      ++refused;
      EXPECT_TRUE(s.ShowsWrapped(" is damaged at offset ")) << s.Flat();
      EXPECT_FALSE(s.Shows(" written with "));
      EXPECT_TRUE(f.OldIntact());
      continue;
    }
    ++completed;
    ASSERT_TRUE(s.Shows(" written with ")) << s.Flat();
    std::set<std::string> expected;
    std::istringstream in(held);
    for (std::string w; std::getline(in, w);) expected.insert(w);
    if (add) expected.insert({"fig", "zebra"});
    if (!add) expected.erase("fig");
    std::set<std::string> now;
    dictionary::MainDictReader reader;
    ASSERT_TRUE(reader.Open(f.dir.PathOf("QV_MAIN.LEX")));
    while (reader.NextWord()) now.insert(std::string(reader.CurrentWord()));
    if (!add) now.erase("zebra");
    EXPECT_EQ(now, expected);
  }
  EXPECT_GT(refused, 0);
  EXPECT_GT(completed, 0);
}

// The merge shows its progress after every 32nd word: a run that stops in
// the middle leaves the last progress line standing before its message. (A
// damaged old dictionary no longer gets that far: the old dictionary's reads
// are made to fail in turn instead, and those the merge meets stop it.)
TEST(QvlexRunTest, TheMergeProgressLineStandsAtEachThirtySecondWord) {
  if (!pc::testing::TracingWorks()) GTEST_SKIP() << "strace cannot run here";
  // More than the reader's first block of the chains holds.
  std::vector<std::string> words;
  for (int i = 1; i <= 20000; ++i) {
    std::string w;
    for (long x = i * 7919L % 1000003; x > 0; x /= 26) w += static_cast<char>('a' + x % 26);
    words.push_back(w);
  }
  OldDictionaryFolder start("zzzy\nzzzz\n");
  start.old = DictionaryOf(words);
  pc::testing::RunSpec run;
  run.program = pc::testing::ProgramPath("qvlex");
  run.stdin_bytes = kAllEnter;
  run.timeout_seconds = 120;
  run.working_directory = start.dir.path();
  const int reads = pc::testing::ReadsOf(run, start.dir.PathOf("QV_MAIN.LEX"));
  int in_the_merge = 0;
  for (int n = 1; n <= reads; ++n) {
    SCOPED_TRACE("read " + std::to_string(n));
    OldDictionaryFolder f("zzzy\nzzzz\n");
    f.old = start.old;
    f.dir.Write("QV_MAIN.LEX", f.old);
    run.working_directory = f.dir.path();
    const Screen s(pc::testing::RunWithReadFailing(run, f.dir.PathOf("QV_MAIN.LEX"), n).stdout_bytes);
    // A read past all the run needed may fail unseen.
    if (s.Row(8).rfind("Processed ", 0) != 0 || s.Shows(" written with ")) continue;
    ++in_the_merge;
    const long processed = std::strtol(s.Row(8).c_str() + 10, nullptr, 10);
    EXPECT_EQ(s.Row(8), "Processed " + std::to_string(processed) + " words");
    EXPECT_GT(processed, 0);
    EXPECT_EQ(processed % 32, 0);
    EXPECT_EQ(s.Row(9).rfind("IO error 5 on file " + f.Name("QV_MAIN.LEX"), 0), 0u) << s.Flat();
    EXPECT_TRUE(f.OldIntact());
  }
  EXPECT_GT(in_the_merge, 0);
}

TEST(QvlexRunTest, ABackupThatCannotBeMadeLeavesBothDictionariesWhereTheMessageSays) {
  struct Case {
    const char* name;
    void (*prepare)(const ScratchDir&);
    std::string what;  // after "IO error N "
    int code;
    std::string reason;
  };
  const Case cases[] = {
      {"a folder in the backup's place",
       [](const ScratchDir& d) {
         d.MakeDir("QV_MAIN.BAK");
         d.Write("QV_MAIN.BAK/inside", "x");
       },
       "keeping {LEX} as {BAK}", 21, "Is a directory"},
      {"a read-only old backup",
       [](const ScratchDir& d) {
         d.Write("QV_MAIN.BAK", "older");
         d.Chmod("QV_MAIN.BAK", 0444);
       },
       "keeping {LEX} as {BAK}", 13, "Permission denied"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OldDictionaryFolder f;
    c.prepare(f.dir);
    const RunResult r = f.Run(kAllEnter);
    const Screen s(r.stdout_bytes);
    std::string what = c.what;
    for (const auto& [mark, file] : {std::pair<std::string, std::string>{"{LEX}", "QV_MAIN.LEX"}, {"{BAK}", "QV_MAIN.BAK"}})
      if (const auto at = what.find(mark); at != std::string::npos) what.replace(at, mark.size(), f.Name(file));
    EXPECT_TRUE(s.ShowsWrapped("IO error " + std::to_string(c.code) + " " + what)) << s.Flat();
    EXPECT_TRUE(s.ShowsWithHint("Old dictionary is " + f.Name("QV_MAIN.LEX") + ", new dictionary is " +
                                    f.Name("QV_MAIN.$$$"),
                                c.reason + " - press Enter"))
        << s.Flat();
    EXPECT_FALSE(s.Shows("saved as"));
    EXPECT_TRUE(SameBytes(f.dir.Read("QV_MAIN.LEX"), f.old));
    const std::vector<std::string>& all = kOldWordsWithFigAndGrape;
    EXPECT_TRUE(SameBytes(f.dir.Read("QV_MAIN.$$$"), DictionaryOf(all)));
  }
}

TEST(QvlexRunTest, DeletingEveryWordLeavesAnEmptyDictionaryAndAverageZero) {
  OldDictionaryFolder f(Lines(kOldWords));
  const RunResult r = f.Run(kEnter + kEnter + "D" + kEnter);
  const Screen s(r.stdout_bytes);
  EXPECT_EQ(s.Rows(8, 14), (std::vector<std::string>{
                               "Processed 0 words", "Bins used = 0, Longest = #0 with 0 entries, Average = 0", "",
                               "Dictionary " + f.Name("QV_MAIN.LEX") + " written with 0 words",
                               "Old dictionary saved as " + f.Name("QV_MAIN.BAK") + " contains 5 words",
                               "Input file " + f.Name("QV_AUX.DIC") + " contained 5 words",
                               "                        5 words deleted"}));
  EXPECT_TRUE(SameBytes(f.dir.Read("QV_MAIN.LEX"), DictionaryOf({})));
}

TEST(QvlexRunTest, ATargetLinkedToTheSourceIsWrittenBesideIt) {
  OldDictionaryFolder f;
  f.dir.Symlink("QV_MAIN.LEX", "LINK.LEX");
  const RunResult r = f.Run(kEnter + Replace("link.lex") + kEnter + kEnter + kEnter);
  const Screen s(r.stdout_bytes);
  EXPECT_EQ(s.Row(11), "Dictionary " + f.Name("QV_MAIN.LEX") + " written with 7 words");
  EXPECT_EQ(s.Row(12), "Old dictionary saved as " + f.Name("QV_MAIN.BAK") + " contains 5 words");
  EXPECT_TRUE(SameBytes(f.dir.Read("QV_MAIN.BAK"), f.old));
  const std::vector<std::string>& all = kOldWordsWithFigAndGrape;
  EXPECT_TRUE(SameBytes(f.dir.Read("QV_MAIN.LEX"), DictionaryOf(all)));
  EXPECT_FALSE(f.dir.Exists("LINK.$$$"));
}

TEST(QvlexRunTest, OnlyFiftyCharactersOfALineCountAndOverlongCodedFormsAreCountedButNotWritten) {
  Folder f;
  std::string letters;
  for (int i = 0; i < 26; ++i) letters += "xz";  // 52 letters of two nibbles each
  // Ten blanks, then more letters than fit: the word keeps 40 of them.
  f.dir.Write("QV_AUX.DIC", "apple\n          " + letters + "\n");
  const std::string word = letters.substr(0, 40);
  ASSERT_GT(dictionary::EncodeWord(word).size(), 31u);
  const RunResult r = f.Run(kAllEnter + "Y" + kEnter);
  const Screen s(r.stdout_bytes);
  EXPECT_EQ(s.Rows(8, 9), (std::vector<std::string>{"Processed 1 words", StatisticsLine({"apple", word})}));
  EXPECT_EQ(s.Row(11), "Dictionary " + f.Name("QV_MAIN.LEX") + " written with 1 words");
  EXPECT_EQ(s.Row(12), "Input file " + f.Name("QV_AUX.DIC") + " contained 2 words");
  EXPECT_EQ(s.Row(13), "                        1 words added");
  EXPECT_TRUE(SameBytes(f.dir.Read("QV_MAIN.LEX"), DictionaryOf({"apple"})));
}

TEST(QvlexRunTest, AnExistingTargetIsReplacedOnlyByAFinishedDictionary) {
  const std::string keys = kEnter + Replace("new.lex") + kEnter + kEnter + kEnter;
  const std::vector<std::string>& all = kOldWordsWithFigAndGrape;
  {
    OldDictionaryFolder f;
    f.dir.Write("NEW.LEX", "the dictionary that was there");
    f.dir.Chmod("NEW.LEX", 0600);
    const RunResult r = f.Run(keys);
    const Screen s(r.stdout_bytes);
    EXPECT_EQ(s.Row(11), "Dictionary " + f.Name("NEW.LEX") + " written with 7 words");
    EXPECT_EQ(s.Row(12), "Old dictionary saved as " + f.Name("QV_MAIN.LEX") + " contains 5 words");
    // Not a dictionary at all: no word in it.
    EXPECT_EQ(s.Row(13), "Replaced dictionary kept as " + f.Name("NEW.BAK") + " contains 0 words");
    EXPECT_TRUE(SameBytes(f.dir.Read("NEW.LEX"), DictionaryOf(all)));
    EXPECT_EQ(f.dir.Read("NEW.BAK"), "the dictionary that was there");
    EXPECT_EQ(f.dir.Mode("NEW.LEX"), 0600u);
    EXPECT_TRUE(f.OldIntact());
    EXPECT_EQ(f.Files(), (std::vector<std::string>{"NEW.BAK", "NEW.LEX", "QV_AUX.DIC", "QV_MAIN.LEX"}));
  }
  {
    OldDictionaryFolder f;
    f.dir.Write("NEW.LEX", "the dictionary that was there");
    const RunResult r = f.Run(keys, DiskFullAfter(0));
    EXPECT_TRUE(Screen(r.stdout_bytes).ShowsWrapped("IO error 28 writing file " + f.Name("NEW.$$$")));
    EXPECT_EQ(f.dir.Read("NEW.LEX"), "the dictionary that was there");
    EXPECT_TRUE(f.OldIntact());
  }
  {
    // One that could not be replaced is refused before anything is written.
    OldDictionaryFolder f;
    f.dir.Write("NEW.LEX", "read-only");
    f.dir.Chmod("NEW.LEX", 0444);
    const RunResult r = f.Run(keys);
    EXPECT_TRUE(Screen(r.stdout_bytes).ShowsWrapped("IO error 13 on file " + f.Name("NEW.LEX")));
    EXPECT_EQ(f.dir.Read("NEW.LEX"), "read-only");
    EXPECT_EQ(f.Files(), (std::vector<std::string>{"NEW.LEX", "QV_AUX.DIC", "QV_MAIN.LEX"}));
  }
}

// A run killed at any step of its finish (the file layer kills it before its
// Nth delete, rename, link or rewrite) leaves each name holding a whole
// dictionary, old or new, and the backup's name the old dictionary or its
// predecessor; the next run then succeeds and tidies up.
TEST(QvlexRunTest, AKillAtAnyStepLeavesEveryNameWholeAndTheNextRunSucceeds) {
  struct Case {
    const char* name;
    std::string keys;
    std::string file;    // the dictionary replaced
    std::string backup;  // its backup
    std::vector<std::string> before, after;  // its words
    bool second_link = false;  // OTHER.LEX: the file is rewritten in place
  };
  std::vector<std::string> added = kOldWords;
  added.insert(added.end(), {"fig", "grape"});
  const std::vector<std::string> target_words = {"quince", "zebra"};
  std::vector<std::string> into_target = kOldWords;
  into_target.insert(into_target.end(), {"fig", "grape"});
  const Case cases[] = {
      {"add onto the source", kAllEnter, "QV_MAIN.LEX", "QV_MAIN.BAK", kOldWords, added},
      {"delete from the source", kEnter + kEnter + "D" + kEnter, "QV_MAIN.LEX", "QV_MAIN.BAK", kOldWords,
       {"apple", "banana", "cherry", "damson", "elder"}},
      {"a replaced target", kEnter + Replace("new.lex") + kEnter + kEnter + kEnter, "NEW.LEX", "NEW.BAK",
       target_words, into_target},
      {"a source with a second hard link", kAllEnter, "QV_MAIN.LEX", "QV_MAIN.BAK", kOldWords, added, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string before = DictionaryOf(c.before);
    const std::string after = DictionaryOf(c.after);
    const std::string predecessor = "the backup before";
    bool finished = false;
    for (int step = 1; step < 100 && !finished; ++step) {
      SCOPED_TRACE(step);
      OldDictionaryFolder f;
      f.dir.Write(c.file, before);
      f.dir.Write(c.backup, predecessor);
      if (c.second_link) std::filesystem::create_hard_link(f.dir.PathOf(c.file), f.dir.PathOf("OTHER.LEX"));
      pc::testing::RunSpec run;
      run.program = pc::testing::ProgramPath("qvlex");
      run.working_directory = f.dir.path();
      run.stdin_bytes = c.keys;
      run.environment = {{"QV_KILL_AT_FILE_STEP", std::to_string(step)}};
      const RunResult killed = pc::testing::RunProgram(run);
      finished = killed.exit_code == 0;
      if (!finished) {
        EXPECT_EQ(killed.exit_code, -9);
      }
      const std::string now = f.dir.Read(c.file);
      EXPECT_TRUE(now == before || now == after) << "the dictionary's name holds " << now.size() << " bytes";
      const std::string kept = f.dir.Read(c.backup);
      EXPECT_TRUE(kept == predecessor || kept == before) << "the backup's name holds " << kept.size() << " bytes";
      if (c.file != "QV_MAIN.LEX") {
        EXPECT_TRUE(SameBytes(f.dir.Read("QV_MAIN.LEX"), f.old));
      }
      if (c.second_link) {
        EXPECT_EQ(f.dir.Read("OTHER.LEX"), now);
      }
      if (finished) {
        EXPECT_TRUE(SameBytes(now, after));
        EXPECT_TRUE(SameBytes(kept, before));
      } else {
        // The next run, untouched, ends as one that was never stopped would.
        const RunResult again = f.Run(c.keys);
        EXPECT_TRUE(Screen(again.stdout_bytes).Shows(" written with " + std::to_string(c.after.size()) + " words"));
        EXPECT_TRUE(SameBytes(f.dir.Read(c.file), after));
      }
      std::vector<std::string> files = {"QV_AUX.DIC", "QV_MAIN.LEX", c.file, c.backup};
      if (c.second_link) files.push_back("OTHER.LEX");
      std::sort(files.begin(), files.end());
      files.erase(std::unique(files.begin(), files.end()), files.end());
      EXPECT_EQ(f.Files(), files);
    }
    EXPECT_TRUE(finished);
  }
}

// Links, devices and spellings under the user's names are kept as the user
// had them; the run's own names are never followed.
TEST(QvlexRunTest, ATargetBehindASymbolicLinkIsReplacedWhereTheLinkPoints) {
  OldDictionaryFolder f;
  f.dir.MakeDir("DICT");
  f.dir.Write("DICT/en.lex", f.old);
  f.dir.Symlink("DICT/en.lex", "EN.LEX");
  const RunResult r = f.Run(Replace("en.lex") + kEnter + Replace("en.lex") + kEnter + kEnter + kEnter);
  const Screen s(r.stdout_bytes);
  EXPECT_EQ(s.Row(11), "Dictionary " + f.Name("DICT/EN.LEX") + " written with 7 words");
  EXPECT_EQ(s.Row(12), "Old dictionary saved as " + f.Name("DICT/EN.BAK") + " contains 5 words");
  const std::vector<std::string>& all = kOldWordsWithFigAndGrape;
  EXPECT_TRUE(std::filesystem::is_symlink(f.dir.PathOf("EN.LEX")));
  EXPECT_TRUE(SameBytes(f.dir.Read("DICT/en.lex"), DictionaryOf(all)));
  EXPECT_TRUE(SameBytes(f.dir.Read("DICT/en.bak"), f.old));
  EXPECT_EQ(f.Files(), (std::vector<std::string>{"DICT", "EN.LEX", "QV_AUX.DIC", "QV_MAIN.LEX"}));
}

TEST(QvlexRunTest, ATargetThatIsNoPlainFileIsWrittenStraightThrough) {
  OldDictionaryFolder f;
  f.dir.Symlink("/dev/null", "NULL.LEX");
  const RunResult r = f.Run(kEnter + Replace("null.lex") + kEnter + kEnter + kEnter);
  EXPECT_EQ(Screen(r.stdout_bytes).Row(11), "Dictionary /DEV/NULL. written with 7 words");
  EXPECT_TRUE(std::filesystem::is_symlink(f.dir.PathOf("NULL.LEX")));
  EXPECT_TRUE(std::filesystem::is_character_file("/dev/null"));
  EXPECT_EQ(f.Files(), (std::vector<std::string>{"NULL.LEX", "QV_AUX.DIC", "QV_MAIN.LEX"}));
  if (HaveFullDevice()) {
    OldDictionaryFolder full;
    full.dir.Symlink("/dev/full", "FULL.LEX");
    const RunResult r2 = full.Run(kEnter + Replace("full.lex") + kEnter + kEnter + kEnter);
    EXPECT_TRUE(Screen(r2.stdout_bytes).ShowsWrapped("IO error 28 writing file /DEV/FULL."));
    EXPECT_TRUE(full.OldIntact());
  }
}

TEST(QvlexRunTest, EveryHardLinkOfATargetSeesTheNewDictionary) {
  const std::vector<std::string>& all = kOldWordsWithFigAndGrape;
  OldDictionaryFolder f;
  std::filesystem::create_hard_link(f.dir.PathOf("QV_MAIN.LEX"), f.dir.PathOf("OTHER.LEX"));
  const RunResult r = f.Run(kAllEnter);
  EXPECT_EQ(Screen(r.stdout_bytes).Row(12), "Old dictionary saved as " + f.Name("QV_MAIN.BAK") + " contains 5 words");
  EXPECT_TRUE(SameBytes(f.dir.Read("QV_MAIN.LEX"), DictionaryOf(all)));
  EXPECT_TRUE(SameBytes(f.dir.Read("OTHER.LEX"), DictionaryOf(all)));
  EXPECT_EQ(std::filesystem::hard_link_count(f.dir.PathOf("QV_MAIN.LEX")), 2u);
  // A copy, not one more name of the file rewritten.
  EXPECT_TRUE(SameBytes(f.dir.Read("QV_MAIN.BAK"), f.old));
  EXPECT_EQ(std::filesystem::hard_link_count(f.dir.PathOf("QV_MAIN.BAK")), 1u);
  EXPECT_EQ(f.Files(), (std::vector<std::string>{"OTHER.LEX", "QV_AUX.DIC", "QV_MAIN.BAK", "QV_MAIN.LEX"}));
}

// The rewrite in place of a dictionary with another hard link: a full disk
// at any byte stops the run before the file is touched, and a failed cut of
// the file gets the old dictionary written back from the backup, or, when
// that fails too, says that the file is damaged and the backup whole.
TEST(QvlexRunTest, AnInPlaceRewriteThatFailsLeavesTheOldDictionaryOrSaysWhereItIs) {
  const std::string made_new = DictionaryOf(kOldWordsWithFigAndGrape);
  struct LinkedFolder : OldDictionaryFolder {
    LinkedFolder() { std::filesystem::create_hard_link(dir.PathOf("QV_MAIN.LEX"), dir.PathOf("OTHER.LEX")); }
  };
  auto full_after = [&](int n) {
    SCOPED_TRACE("disk full after " + std::to_string(n));
    LinkedFolder f;
    const Screen s(f.Run(kAllEnter, DiskFullAfter(static_cast<std::size_t>(n))).stdout_bytes);
    const std::string now = f.dir.Read("QV_MAIN.LEX");
    EXPECT_EQ(f.dir.Read("OTHER.LEX"), now);
    if (s.Shows(" written with ")) {
      EXPECT_TRUE(SameBytes(now, made_new));
      EXPECT_TRUE(SameBytes(f.dir.Read("QV_MAIN.BAK"), f.old));
      return true;
    }
    EXPECT_TRUE(s.Shows("IO error 28") || s.Shows("IO ERROR 28")) << s.Flat();
    EXPECT_TRUE(SameBytes(now, f.old));
    if (f.dir.Exists("QV_MAIN.BAK")) {
      EXPECT_TRUE(SameBytes(f.dir.Read("QV_MAIN.BAK"), f.old));
    }
    return false;
  };
  constexpr int kCoarse = 499;
  int through = 0;
  while (!full_after(through) && through < 200000) through += kCoarse;
  ASSERT_GT(through, static_cast<int>(2 * made_new.size()));  // the new version and the backup's copy
  bool passed_before = false;
  for (int n = through - kCoarse + 1; n < through; n += (through - n > 16 ? 7 : 1)) {
    const bool passed = full_after(n);
    EXPECT_TRUE(passed || !passed_before) << n;
    passed_before = passed;
  }
  if (!pc::testing::TracingWorks()) GTEST_SKIP() << "strace cannot run here";
  struct Case {
    const char* when;
    std::string second_line;
    bool old_in_place;
  };
  LinkedFolder names;
  const Case cases[] = {
      {"when=1", "Old dictionary is " + names.Name("QV_MAIN.BAK") + ", new dictionary is " + names.Name("QV_MAIN.$$$"), true},
      {"when=1+", names.Name("QV_MAIN.LEX") + " is damaged; the old dictionary is whole in " + names.Name("QV_MAIN.BAK") +
                      ", the new one in " + names.Name("QV_MAIN.$$$"), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.when);
    LinkedFolder f;
    pc::testing::RunSpec run;
    run.program = "/usr/bin/strace";
    run.arguments = {"-f", "-qq", "-o", "/dev/null", "-P", f.dir.PathOf("QV_MAIN.LEX"), "-e",
                     std::string("inject=ftruncate:error=EIO:") + c.when, pc::testing::ProgramPath("qvlex")};
    // The leak check of a sanitizer build cannot run under a tracer.
    run.environment = {{"ASAN_OPTIONS", "detect_leaks=0"}};
    run.working_directory = f.dir.path();
    run.stdin_bytes = kAllEnter;
    const Screen s(pc::testing::RunProgram(run).stdout_bytes);
    const std::string first_line = "IO error 5 writing " + f.Name("QV_MAIN.LEX");
    // The names in the message are this folder's.
    std::string second_line = c.second_line;
    for (std::size_t at; (at = second_line.find(names.Name(""))) != std::string::npos;)
      second_line.replace(at, names.Name("").size(), f.Name(""));
    EXPECT_TRUE(s.ShowsWrapped(first_line)) << s.Flat();
    EXPECT_TRUE(s.ShowsWrapped(second_line)) << s.Flat();
    EXPECT_EQ(SameBytes(f.dir.Read("QV_MAIN.LEX"), f.old), c.old_in_place);
    EXPECT_EQ(f.dir.Read("OTHER.LEX"), f.dir.Read("QV_MAIN.LEX"));
    EXPECT_TRUE(SameBytes(f.dir.Read("QV_MAIN.BAK"), f.old));
    EXPECT_TRUE(SameBytes(f.dir.Read("QV_MAIN.$$$"), made_new));
  }
}

// A change file that cannot be read twice (a pipe) is read once, its
// encoding judged from the whole of it; a pipe that gets no writer ends the
// run with "no such device" instead of holding it forever.
// A kill while a dictionary with another hard link is rewritten in place can
// leave it part written (the old bytes behind the new ones, or the room
// reserved for the new version still empty). The next run must not take
// that for the old dictionary, nor make it the backup: it is refused, and
// the message names the backup, which holds the old dictionary whole.
TEST(QvlexRunTest, APartWrittenDictionaryThatAKillLeftIsRefusedByTheNextRun) {
  if (!pc::testing::TracingWorks()) GTEST_SKIP() << "strace cannot run here";
  // Larger than one block of the rewrite's copy.
  std::vector<std::string> words;
  for (int i = 1; i <= 20000; ++i) {
    std::string w;
    for (long x = i * 7919L % 1000003; x > 0; x /= 26) w += static_cast<char>('a' + x % 26);
    words.push_back(w);
  }
  const std::string old = DictionaryOf(words);
  const auto killed_at = [](const ScratchDir& dir, const std::string& keys, const std::string& inject) {
    pc::testing::RunSpec run;
    run.program = "/usr/bin/strace";
    run.arguments = {"-f", "-qq", "-P", dir.PathOf("QV_MAIN.LEX"), "-o", "/dev/null", "-e", inject,
                     pc::testing::ProgramPath("qvlex")};
    run.environment = {{"ASAN_OPTIONS", "detect_leaks=0"}};
    run.working_directory = dir.path();
    run.stdin_bytes = keys;
    run.timeout_seconds = 120;
    return pc::testing::RunProgram(run);
  };
  int part_written = 0;
  for (const std::string inject : {"inject=write:signal=KILL:when=1", "inject=write:signal=KILL:when=2",
                                   "inject=ftruncate:signal=KILL:when=1"}) {
    for (const bool add : {true, false}) {
      SCOPED_TRACE(inject + (add ? ", add" : ", delete"));
      OldDictionaryFolder f(add ? "zzzy\nzzzz\n" : Lines({words.begin(), words.begin() + 3000}));
      f.old = old;
      f.dir.Write("QV_MAIN.LEX", f.old);
      std::filesystem::create_hard_link(f.dir.PathOf("QV_MAIN.LEX"), f.dir.PathOf("OTHER.LEX"));
      const std::string keys = add ? kAllEnter : kEnter + kEnter + "D" + kEnter;
      const RunResult killed = killed_at(f.dir, keys, inject);
      ASSERT_NE(killed.exit_code, 0);
      ASSERT_TRUE(SameBytes(f.dir.Read("QV_MAIN.BAK"), old));
      const std::string left = f.dir.Read("QV_MAIN.LEX");
      // Killed before its first write, a delete (whose new version is
      // shorter) leaves the old dictionary; killed before the cut, an add
      // leaves the new one whole. A delete killed there leaves the old bytes
      // behind the new ones.
      pc::testing::RunSpec verify;
      verify.program = pc::testing::ProgramPath("qvdict");
      verify.arguments = {"verify", f.dir.PathOf("QV_MAIN.LEX")};
      if (pc::testing::RunProgram(verify).exit_code == 0) continue;
      ++part_written;
      const Screen s(f.Run(keys).stdout_bytes);
      EXPECT_TRUE(s.ShowsWrapped("Dictionary " + f.Name("QV_MAIN.LEX") + " is damaged at offset ")) << s.Flat();
      EXPECT_TRUE(s.ShowsWrapped("; nothing has been renamed. Its backup is " + f.Name("QV_MAIN.BAK") + "; "));
      EXPECT_FALSE(s.Shows(" written with "));
      EXPECT_TRUE(SameBytes(f.dir.Read("QV_MAIN.LEX"), left));
      EXPECT_TRUE(SameBytes(f.dir.Read("QV_MAIN.BAK"), old));
      EXPECT_EQ(f.dir.Read("OTHER.LEX"), left);
    }
  }
  EXPECT_EQ(part_written, 4);
}

TEST(QvlexRunTest, AChangeFileOnAPipeIsReadOnceOrRefusedWithoutAWriter) {
  for (const bool writer : {true, false}) {
    SCOPED_TRACE(writer ? "a writer" : "no writer");
    OldDictionaryFolder f;
    std::filesystem::remove(f.dir.PathOf("QV_AUX.DIC"));
    ASSERT_EQ(::mkfifo(f.dir.PathOf("QV_AUX.DIC").c_str(), 0600), 0);
    pc::testing::RunSpec run;
    run.program = "/bin/sh";
    // The writer comes after the program has started to wait for it.
    const std::string feed = writer ? "(sleep 1; printf 'ch\\303\\251chias\\nfig\\n' > QV_AUX.DIC) & " : "";
    run.arguments = {"-c", feed + "exec \"$0\"", pc::testing::ProgramPath("qvlex")};
    run.working_directory = f.dir.path();
    run.stdin_bytes = kAllEnter;
    run.timeout_seconds = 60;
    // Without a writer, a short wait for one (the programs wait ten seconds).
    if (!writer) run.environment = {{"QV_PIPE_WAIT_MS", "300"}};
    const RunResult r = pc::testing::RunProgram(run);
    const Screen s(r.stdout_bytes);
    if (writer) {
      EXPECT_EQ(s.Row(11), "Dictionary " + f.Name("QV_MAIN.LEX") + " written with 7 words") << s.Flat();
      std::vector<std::string> words = kOldWords;
      words.push_back("fig");
      words.push_back("ch\x82" "chias");  // UTF-8 judged: code page 865 in the dictionary
      EXPECT_TRUE(SameBytes(f.dir.Read("QV_MAIN.LEX"), DictionaryOf(words)));
    } else {
      EXPECT_TRUE(s.ShowsWrapped("IO error 6 on file " + f.Name("QV_AUX.DIC"))) << s.Flat();
      EXPECT_TRUE(f.OldIntact());
    }
  }
}

TEST(QvlexRunTest, NamesKeepTheirSpellingOnDisk) {
  struct Case {
    const char* name;
    std::string keys;
    std::vector<std::string> planted;  // besides qv_main.lex and QV_AUX.DIC
    std::vector<std::string> files;    // at the end
    std::string backup;                // holding the old dictionary
  };
  const std::string add = kAllEnter;
  const Case cases[] = {
      {"add", add, {}, {"QV_AUX.DIC", "qv_main.bak", "qv_main.lex"}, "qv_main.bak"},
      {"delete", kEnter + kEnter + "D" + kEnter, {}, {"QV_AUX.DIC", "qv_main.bak", "qv_main.lex"}, "qv_main.bak"},
      // A backup there under another spelling is the one replaced.
      {"add, backup there", add, {"QV_MAIN.BAK"}, {"QV_AUX.DIC", "QV_MAIN.BAK", "qv_main.lex"}, "QV_MAIN.BAK"},
      {"mixed case", add, {}, {}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Folder f;
    const std::string old = DictionaryOf(kOldWords);
    const bool mixed = c.backup.empty();
    const std::string lex = mixed ? "Qv_Main.Lex" : "qv_main.lex";
    f.dir.Write(lex, old);
    f.dir.Write("QV_AUX.DIC", "fig\n");
    for (const std::string& name : c.planted) f.dir.Write(name, "older");
    const RunResult r = f.Run(c.keys);
    const Screen s(r.stdout_bytes);
    // The screen names them in capitals.
    EXPECT_EQ(s.Row(11).rfind("Dictionary " + f.Name("QV_MAIN.LEX") + " written", 0), 0u) << s.Row(11);
    EXPECT_EQ(s.Row(12), "Old dictionary saved as " + f.Name("QV_MAIN.BAK") + " contains 5 words");
    if (mixed) {
      EXPECT_EQ(f.Files(), (std::vector<std::string>{"QV_AUX.DIC", "Qv_Main.Bak", "Qv_Main.Lex"}));
      continue;
    }
    EXPECT_EQ(f.Files(), c.files);
    EXPECT_TRUE(SameBytes(f.dir.Read(c.backup), old));
  }
  // A replaced target the same way.
  OldDictionaryFolder f;
  f.dir.Write("new.lex", "there");
  const RunResult r = f.Run(kEnter + Replace("new.lex") + kEnter + kEnter + kEnter);
  EXPECT_EQ(Screen(r.stdout_bytes).Row(13), "Replaced dictionary kept as " + f.Name("NEW.BAK") + " contains 0 words");
  EXPECT_EQ(f.Files(), (std::vector<std::string>{"QV_AUX.DIC", "QV_MAIN.LEX", "new.bak", "new.lex"}));
  EXPECT_EQ(f.dir.Read("new.bak"), "there");
}

TEST(QvlexRunTest, AReplacedTargetIsKeptAsItsBackupAndReported) {
  OldDictionaryFolder f;
  const std::string target = DictionaryOf({"quince", "zebra", "yarrow"});
  f.dir.Write("BIG.LEX", target);
  f.dir.Write("BIG.BAK", "an older backup");
  const RunResult r = f.Run(kEnter + Replace("big.lex") + kEnter + kEnter + kEnter);
  const Screen s(r.stdout_bytes);
  const std::vector<std::string>& all = kOldWordsWithFigAndGrape;
  EXPECT_EQ(s.Rows(11, 15), (std::vector<std::string>{
                                "Dictionary " + f.Name("BIG.LEX") + " written with 7 words",
                                "Old dictionary saved as " + f.Name("QV_MAIN.LEX") + " contains 5 words",
                                "Replaced dictionary kept as " + f.Name("BIG.BAK") + " contains 3 words",
                                "Input file " + f.Name("QV_AUX.DIC") + " contained 2 words",
                                "                        2 words added"}));
  EXPECT_TRUE(SameBytes(f.dir.Read("BIG.LEX"), DictionaryOf(all)));
  EXPECT_TRUE(SameBytes(f.dir.Read("BIG.BAK"), target));
  EXPECT_TRUE(f.OldIntact());
}

// Whatever stands under the names of the run's own files is removed, not
// written through; a folder there ends the run.
TEST(QvlexRunTest, LinksPlantedUnderTheRunsOwnNamesLeaveTheirFilesAlone) {
  OldDictionaryFolder f;
  for (const char* victim : {"VICTIM0", "VICTIM5", "VICTIMS", "VICTIMT", "VICTIMB"}) f.dir.Write(victim, "precious");
  f.dir.Symlink("VICTIM0", "$$SORT$$.0");
  f.dir.Symlink("VICTIM5", "$$SORT$$.5");  // a one-file run does not use it
  f.dir.Symlink("VICTIMS", "$$WORK$$.SRT");
  f.dir.Symlink("VICTIMT", "QV_MAIN.$$$");
  f.dir.Symlink("VICTIMB", "QV_MAIN.$$1");
  const RunResult r = f.Run(kAllEnter);
  EXPECT_EQ(Screen(r.stdout_bytes).Row(11), "Dictionary " + f.Name("QV_MAIN.LEX") + " written with 7 words");
  for (const char* victim : {"VICTIM0", "VICTIM5", "VICTIMS", "VICTIMT", "VICTIMB"}) EXPECT_EQ(f.dir.Read(victim), "precious") << victim;
  EXPECT_FALSE(std::filesystem::is_symlink(f.dir.PathOf("QV_MAIN.LEX")));
  EXPECT_EQ(f.Files(), (std::vector<std::string>{"QV_AUX.DIC", "QV_MAIN.BAK", "QV_MAIN.LEX", "VICTIM0", "VICTIM5",
                                                 "VICTIMB", "VICTIMS", "VICTIMT"}));
  {
    OldDictionaryFolder g;
    g.dir.MakeDir("QV_MAIN.$$$");
    const RunResult folder = g.Run(kAllEnter);
    EXPECT_TRUE(Screen(folder.stdout_bytes).ShowsWrapped("IO error 21 on file " + g.Name("QV_MAIN.$$$")));
    EXPECT_TRUE(g.OldIntact());
  }
}

TEST(QvlexRunTest, LeftoversOfEarlierRunsAreRemovedAndNeverBlockARun) {
  OldDictionaryFolder f;
  // A ten-file run's work files, a sorted list and temporaries, a read-only one too.
  for (int i = 0; i < 10; ++i) f.dir.Write("$$SORT$$." + std::to_string(i), "records");
  f.dir.Write("$$WORK$$.SRT", "records");
  f.dir.Write("QV_MAIN.$$$", "half a dictionary");
  f.dir.Chmod("QV_MAIN.$$$", 0444);
  f.dir.Write("QV_MAIN.$$7", "a backup's temporary");
  const RunResult r = f.Run(kAllEnter);
  EXPECT_EQ(Screen(r.stdout_bytes).Row(11), "Dictionary " + f.Name("QV_MAIN.LEX") + " written with 7 words");
  EXPECT_EQ(f.Files(), (std::vector<std::string>{"QV_AUX.DIC", "QV_MAIN.BAK", "QV_MAIN.LEX"}));
}

// The finish replaces the backup: a change file there would be lost.
TEST(QvlexRunTest, AChangeFileUnderTheBackupsNameIsRefused) {
  struct Case {
    const char* name;
    std::string keys;
    std::string change;
    std::string message;
  };
  const Case cases[] = {
      {"the source's backup", kEnter + kEnter + kEnter + Replace("qv_main.bak", 10) + kEnter, "QV_MAIN.BAK",
       "    Change file must not be the backup of the source"},
      {"a replaced target's backup", kEnter + Replace("new.lex") + kEnter + kEnter + Replace("new.bak", 10) + kEnter,
       "NEW.BAK", "    Change file must not be the backup of the target"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OldDictionaryFolder f;
    f.dir.Write("NEW.LEX", "there");
    f.dir.Write(c.change, "fig\n");
    const RunResult r = f.Run(c.keys);
    EXPECT_EQ(Screen(r.stdout_bytes).Row(6), c.message);
    EXPECT_EQ(f.dir.Read(c.change), "fig\n");
    EXPECT_EQ(f.dir.Read("NEW.LEX"), "there");
    EXPECT_TRUE(SameBytes(f.dir.Read("QV_MAIN.LEX"), f.old));
    EXPECT_EQ(f.Files().size(), 4u);
  }
}

// Inside a folder whose name holds ".LEX" a work file's name passes the
// ".LEX" test: as a target or as the source it would be emptied or removed.
TEST(QvlexRunTest, ATargetOrSourceUnderAWorkFileNameIsRefused) {
  struct Case {
    std::string keys;
    std::string file;
    std::string message;
  };
  const Case cases[] = {
      {Replace("en.lex") + kEnter + Replace("$$work$$.srt") + kEnter + kEnter + kEnter, "$$WORK$$.SRT",
       "    Target dictionary must not be a work file of the run"},
      {Replace("$$sort$$.0") + kEnter + Replace("en.lex") + kEnter + kEnter + kEnter, "$$SORT$$.0",
       "    Source dictionary must not be a work file of the run"},
      {Replace("$$sort$$.3") + kEnter + Replace("en.lex") + kEnter + "D" + kEnter, "$$SORT$$.3",
       "    Source dictionary must not be a work file of the run"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    ScratchDir dir;
    dir.MakeDir("D.LEX");
    const std::string old = DictionaryOf(kOldWords);
    dir.Write("D.LEX/EN.LEX", old);
    dir.Write("D.LEX/QV_AUX.DIC", "fig\n");
    dir.Write("D.LEX/" + c.file, old);
    pc::testing::RunSpec run;
    run.program = pc::testing::ProgramPath("qvlex");
    run.working_directory = dir.PathOf("D.LEX");
    run.stdin_bytes = c.keys;
    const RunResult r = pc::testing::RunProgram(run);
    EXPECT_EQ(Screen(r.stdout_bytes).Row(6), c.message);
    EXPECT_TRUE(SameBytes(dir.Read("D.LEX/" + c.file), old));
    EXPECT_TRUE(SameBytes(dir.Read("D.LEX/EN.LEX"), old));
  }
}

// Every fixed temporary name of the target is the run's: NAME.$$1 to
// NAME.$$9 are refused as NAME.$$$ is. A link under such a name is not the
// user's file, and is simply removed.
TEST(QvlexRunTest, ASourceOrChangeFileUnderAnyTemporaryNameIsRefused) {
  struct Case {
    const char* file;
    std::string keys;
    std::string message;
  };
  const Case cases[] = {
      {"QV_MAIN.$$3", kEnter + kEnter + kEnter + Replace("qv_main.$$3", 10) + kEnter,
       "    Change file must not be a temporary file of the run"},
      {"QV.LEX.$$5", Replace("qv.lex.$$5") + kEnter + Replace("qv.lex.$$5") + kEnter + kEnter + kEnter,
       "    Source dictionary must not be a temporary file of the run"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    OldDictionaryFolder f;
    const std::string contents = std::string(c.file) == "QV.LEX.$$5" ? f.old : "fig\n";
    f.dir.Write(c.file, contents);
    const RunResult r = f.Run(c.keys);
    EXPECT_EQ(Screen(r.stdout_bytes).Row(6), c.message);
    EXPECT_TRUE(SameBytes(f.dir.Read(c.file), contents));
    EXPECT_TRUE(f.OldIntact());
  }
  OldDictionaryFolder f;
  f.dir.Symlink("QV_MAIN.LEX", "QV_MAIN.$$$");
  const RunResult r = f.Run(kAllEnter);
  EXPECT_EQ(Screen(r.stdout_bytes).Row(11), "Dictionary " + f.Name("QV_MAIN.LEX") + " written with 7 words");
  EXPECT_TRUE(SameBytes(f.dir.Read("QV_MAIN.BAK"), f.old));
  EXPECT_EQ(f.Files(), (std::vector<std::string>{"QV_AUX.DIC", "QV_MAIN.BAK", "QV_MAIN.LEX"}));
}

// The encoding is judged only where a line first holds more than ASCII, far
// into the file here (past the first loads of its bytes), and from the whole
// file: the reading then goes on where it stood.
TEST(QvlexRunTest, AnEncodingJudgedFarIntoTheChangeFileCoversTheWholeFile) {
  std::vector<std::string> ascii;
  for (int i = 0; i < 12000; ++i) ascii.push_back("w" + std::to_string(i) + "x");
  struct Case {
    const char* label;
    std::string early;  // a line among the first ones
    std::vector<std::string> words;
  };
  const std::string long_ascii(55, 'q');
  const Case cases[] = {
      {"all UTF-8", "first", {"first", "bl\x86", "\x9Bl"}},
      // Past the 50 characters that count, yet they make the file code page 865.
      {"bytes that are no UTF-8 past the cut", long_ascii + "\x86\x91\x9B", {std::string(50, 'q'), "bl\xC3\xA4", "\xC3\x98l"}},
  };
  for (const Case& c : cases) {
    Folder f;
    std::vector<std::string> all = ascii;
    all.insert(all.begin() + 3, c.early);
    all.push_back("Bl\xC3\xA5");
    all.push_back("\xC3\x98l");
    f.dir.Write("QV_AUX.DIC", Lines(all));
    const Screen s(f.Run(kAllEnter + "Y" + kEnter).stdout_bytes);
    std::vector<std::string> expected = ascii;
    expected.insert(expected.end(), c.words.begin(), c.words.end());
    EXPECT_TRUE(SameBytes(f.dir.Read("QV_MAIN.LEX"), DictionaryOf(expected))) << c.label;
    EXPECT_TRUE(s.ShowsWrapped("contained " + std::to_string(all.size()) + " words")) << c.label << s.Flat();
  }
}

TEST(QvlexRunTest, Utf8ChangeFilesAreReadAsTheCodePage865ListTheyStandFor) {
  // æ ø å in both cases, ß, a word with the euro sign and one with a
  // character outside code page 865 (a Greek letter code page 865 lacks).
  const std::string utf8 = "\xEF\xBB\xBF" "Bl\xC3\xA5" "b\xC3\xA6r\n\xC3\x98L\nS\xC3\x86R\nstra\xC3\x9F" "e\n"
                           "\xE2\x82\xAC" "uro\n\xCE\xBB" "ambda\n";
  const std::vector<std::string> words = {"bl\x86" "b\x91r", "\x9Bl", "s\x91r", "stra\xE1" "e"};
  {
    Folder f;
    f.dir.Write("QV_AUX.DIC", utf8);
    const Screen s(f.Run(kAllEnter + "Y" + kEnter).stdout_bytes);
    EXPECT_TRUE(SameBytes(f.dir.Read("QV_MAIN.LEX"), DictionaryOf(words)));
    EXPECT_EQ(s.Rows(11, 14), (std::vector<std::string>{
                                  "Dictionary " + f.Name("QV_MAIN.LEX") + " written with 4 words",
                                  "Input file " + f.Name("QV_AUX.DIC") + " contained 6 words",
                                  "                        4 words added",
                                  "2 words skipped: characters outside code page 865"}));
  }
  {
    // The same list in code page 865, and a delete run with the UTF-8 list
    // takes out what the code page 865 list put in.
    Folder f;
    f.dir.Write("QV_AUX.DIC", "Bl\x86" "b\x91r\n\x9DL\nS\x92R\nstra\xE1" "e\n");
    const Screen s(f.Run(kAllEnter + "Y" + kEnter).stdout_bytes);
    EXPECT_TRUE(SameBytes(f.dir.Read("QV_MAIN.LEX"), DictionaryOf(words)));
    EXPECT_FALSE(s.Shows("skipped"));
    f.dir.Write("QV_AUX.DIC", utf8);
    const Screen d(f.Run(kEnter + kEnter + "D" + kEnter).stdout_bytes);
    EXPECT_TRUE(SameBytes(f.dir.Read("QV_MAIN.LEX"), DictionaryOf({})));
    EXPECT_EQ(d.Row(14), "                        4 words deleted");
  }
  {
    // A line that is no UTF-8 among many that are: the file is UTF-8 still,
    // and that line's word is skipped.
    Folder f;
    std::string list;
    std::vector<std::string> words;
    for (int i = 0; i < 10; ++i) {
      list += "Bl\xC3\xA5" "b\xC3\xA6r" + std::to_string(i) + "\n";
      words.push_back("bl\x86" "b\x91r" + std::to_string(i));
    }
    f.dir.Write("QV_AUX.DIC", list + "\x9Bl\n");
    const Screen s(f.Run(kAllEnter + "Y" + kEnter).stdout_bytes);
    EXPECT_TRUE(SameBytes(f.dir.Read("QV_MAIN.LEX"), DictionaryOf(words)));
    EXPECT_TRUE(s.Shows("1 words skipped: characters outside code page 865"));
    EXPECT_FALSE(s.Shows("Change file read as"));
  }
  {
    // Lists in another encoding: the report tells which one was taken.
    struct Case {
      std::string list;
      const char* line;
    };
    const Case cases[] = {
        {"Bl\xE5" "b\xE6r\n\xD8L\nS\xC6R\nstra\xDF" "e\n", "Change file read as ISO-8859-1"},
        {"Bl\x86" "b\x91r\n\x9DL\nS\x92R\nstra\xE1" "e\n", "Change file read as code page 865"},
    };
    for (const Case& c : cases) {
      Folder f;
      f.dir.Write("QV_AUX.DIC", c.list);
      const Screen s(f.Run(kAllEnter + "Y" + kEnter).stdout_bytes);
      EXPECT_TRUE(SameBytes(f.dir.Read("QV_MAIN.LEX"), DictionaryOf(words)));
      EXPECT_FALSE(s.Shows("skipped"));
      EXPECT_EQ(s.Row(14), c.line) << s.Flat();
    }
  }
}


// A change file of these words, each pair `times` times in turn, so that no
// line repeats the one before and the sorted list holds long runs of each.
std::string Alternating(const std::vector<std::string>& pair, int times) {
  std::string text;
  for (int i = 0; i < times; ++i)
    for (const std::string& w : pair) text += w + "\n";
  return text;
}

// Runs of one word in the sorted list that outlast the list reader's block
// are taken once: the dictionary and its statistics are those of the words
// themselves, whatever lies beyond the runs.
TEST(QvlexRunTest, RepeatsFarApartInTheSortedListAreTakenOnce) {
  struct Case {
    const char* what;
    std::vector<std::string> old_words;  // none: a new dictionary
    char mode;
    std::string change;
    std::vector<std::string> result;
  };
  const std::vector<std::string> old = {"a", "b", "e", "zz", "apple"};
  const Case cases[] = {
      {"runs of 32768, then a word", {}, 'A', Alternating({"e", "zz"}, 32768) + "a\n", {"a", "e", "zz"}},
      {"runs of 32769, then a word", {}, 'A', Alternating({"e", "zz"}, 32769) + "a\n", {"a", "e", "zz"}},
      {"a word, then runs of 40000", {}, 'A', "a\n" + Alternating({"kiwi", "fig"}, 40000), {"a", "fig", "kiwi"}},
      {"add into old words", kOldWords, 'A', Alternating({"e", "zz"}, 32768) + "a\n",
       {"a", "apple", "banana", "cherry", "damson", "e", "elder", "zz"}},
      {"delete", old, 'D', Alternating({"e", "zz"}, 32768) + "a\n", {"apple", "b"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Folder f;
    std::string keys;
    if (c.old_words.empty()) {
      keys = kAllEnter + "Y" + kEnter;
    } else {
      f.dir.Write("QV_MAIN.LEX", DictionaryOf(c.old_words));
      keys = kEnter + kEnter + std::string(1, c.mode) + kEnter;
    }
    f.dir.Write("QV_AUX.DIC", c.change);
    const Screen s(f.Run(keys).stdout_bytes);
    EXPECT_TRUE(s.Shows(StatisticsLine(c.result))) << s.Flat();
    EXPECT_TRUE(s.Shows("Dictionary " + f.Name("QV_MAIN.LEX") + " written with " + std::to_string(c.result.size()) +
                        " words"))
        << s.Flat();
    EXPECT_TRUE(SameBytes(f.dir.Read("QV_MAIN.LEX"), DictionaryOf(c.result)));
  }
}

// Random lists heavy in repeats far apart, with words of every record size so
// that the runs end at every place in the reader's blocks: qvlex, qvdict and
// a plain sort of the words give the same dictionary, and qvlex the
// statistics of the words themselves.
TEST(QvlexRunTest, RandomListsOfLongRunsGiveTheDictionaryOfAPlainSort) {
  std::mt19937 random(1913);
  for (int round = 0; round < 8; ++round) {
    SCOPED_TRACE(round);
    std::vector<std::string> vocabulary;
    const int size = 2 + static_cast<int>(random() % 7);
    for (int i = 0; i < size; ++i) {
      std::string w(1 + random() % 24, 'a');
      for (char& ch : w) ch = static_cast<char>('a' + random() % 26);
      vocabulary.push_back(w);
    }
    std::string text;
    std::vector<std::string> used;
    const int lines = 20000 + static_cast<int>(random() % 40000);
    std::string before;
    for (int i = 0; i < lines; ++i) {
      const std::string& w = vocabulary[random() % vocabulary.size()];
      if (w == before) continue;
      text += w + "\n";
      used.push_back(w);
      before = w;
    }
    Folder f;
    f.dir.Write("QV_AUX.DIC", text);
    const Screen s(f.Run(kAllEnter + "Y" + kEnter).stdout_bytes);
    EXPECT_TRUE(s.Shows(StatisticsLine(used))) << s.Flat();
    const std::string expected = DictionaryOf(used);
    EXPECT_TRUE(SameBytes(f.dir.Read("QV_MAIN.LEX"), expected));

    ScratchDir other;
    other.Write("LIST.TXT", text);
    pc::testing::RunSpec run;
    run.program = pc::testing::ProgramPath("qvdict");
    run.arguments = {"add", other.PathOf("NEW.LEX"), other.PathOf("LIST.TXT")};
    const RunResult r = pc::testing::RunProgram(run);
    EXPECT_EQ(r.exit_code, 0) << r.stderr_bytes;
    EXPECT_TRUE(SameBytes(other.Read("NEW.LEX"), expected));
  }
}

}  // namespace

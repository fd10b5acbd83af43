// qvdict as editors start it: the ispell pipe (qvdict -a, qvdict pipe) and
// the misspelt-word list (qvdict -l), answered as aspell answers the same
// lines; the ispell command line; the personal list across runs.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "pc/testing/program_run.h"
#include "pc/testing/scratch_dir.h"
#include "tests/qvdict/qvdict_run.h"
#include "tests/qvdict/peer_programs.h"

namespace {

using pc::testing::RunResult;
using pc::testing::ScratchDir;
using Environment = std::vector<std::pair<std::string, std::string>>;

const char kBanner[] = "@(#) International Ispell Version 3.1.20 (but really qvdict 3.0)\n";

// English words that aspell's English dictionary holds too.
const char kEnglish[] =
    "the\nquick\nbrown\nfox\njumps\nover\nlazy\ndog\nhello\nworld\ncaret\nline\ntext\nwith\nsome\nwords\nand\nof\n"
    "in\nto\na\nis\nthis\ndon't\nit's\nquoted\ntab\nnaive\ncafe\n";

using qvdict_e2e::Qvdict;

void MakeDictionary(const ScratchDir& dir, const std::string& name, const std::string& words) {
  dir.Write("words.txt", words);
  const RunResult r = Qvdict(dir, {"add", name, "words.txt"}, "");
  ASSERT_EQ(r.exit_code, 0) << r.stderr_bytes;
}

// The answers without the banner and without the suggestions: "*", "& WORD
// OFFSET", "# WORD OFFSET", "" (the end of a line's answers).
std::vector<std::string> Shape(const std::string& out) {
  std::vector<std::string> shape;
  std::istringstream lines(out);
  std::string line;
  std::getline(lines, line);  // the banner
  while (std::getline(lines, line)) {
    if (line.rfind("& ", 0) == 0) {
      std::istringstream fields(line.substr(2, line.find(':') - 2));
      std::string word, count, offset;
      fields >> word >> count >> offset;
      line = "& " + word + " " + offset;
    }
    shape.push_back(line);
  }
  return shape;
}

struct PipeCase {
  const char* what;
  std::string input;
  bool latin1 = false;
};

// Words are split as aspell splits them except where qvdict check differs
// (letters joined to digits, "3rd", hyphens: see the README); those are not
// compared here.
const PipeCase kPipeCases[] = {
    {"correct words", "the quick brown fox jumps over the lazy dog\n"},
    {"misspelt words near dictionary words and one near none", "teh quikc wrld lazzy qxzqxzqj\n"},
    {"the caret is counted in the offsets", "^caret line teh\n^*teh\n^#the teh\n"},
    {"other punctuation first is text", "?the (teh)\nhello, world. teh!\n\ttab teh\n"},
    {"apostrophes", "don't it's 'quoted' teh's\n"},
    {"a line of blanks", "   \nteh\n"},
    {"terse mode and back", "!\nthe teh\nworld\n%\nthe teh\n"},
    {"added and accepted words, commands answered by nothing",
     "*qvdict\n@zork\n+\n-\n~tex\n!\n%\nqvdict zork teh\n"},
    {"offsets in characters of UTF-8", "na\xC3\xAFve caf\xC3\xA9 teh\n"},
    {"offsets and words of an ISO-8859-1 line", "na\xEFve caf\xE9 teh\n", true},
};

TEST(QvdictPipeTest, AnswersAsAspellAnswers) {
  const std::string aspell = peer::FindProgram("aspell");
  if (aspell.empty() || !peer::AspellHasEnglish(aspell)) GTEST_SKIP() << "aspell with an English dictionary is not installed";
  ScratchDir dir;
  MakeDictionary(dir, "EN.LEX", kEnglish);
  for (const PipeCase& c : kPipeCases) {
    const RunResult ours = Qvdict(dir, {"-a", "-d", "EN.LEX"}, c.input);
    ASSERT_EQ(ours.exit_code, 0) << c.what << ours.stderr_bytes;
    EXPECT_EQ(ours.stderr_bytes, "") << c.what;
    EXPECT_EQ(ours.stdout_bytes.substr(0, sizeof kBanner - 1), kBanner) << c.what;
    pc::testing::RunSpec run;
    run.program = aspell;
    run.arguments = {"-a", "--lang=en", c.latin1 ? "--encoding=iso-8859-1" : "--encoding=utf-8",
                     "--home-dir=" + dir.path(), "--personal=" + dir.PathOf("aspell.pws")};
    run.stdin_bytes = c.input;
    const RunResult theirs = pc::testing::RunProgram(run);
    ASSERT_EQ(theirs.exit_code, 0) << theirs.stderr_bytes;
    EXPECT_EQ(Shape(ours.stdout_bytes), Shape(theirs.stdout_bytes)) << c.what << "\n" << ours.stdout_bytes;
  }
}

TEST(QvdictPipeTest, AnswersEachLineInItsEncodingAndSuggestsInIt) {
  ScratchDir dir;
  MakeDictionary(dir, "NB.LEX", "bl\xC3\xA5" "b\xC3\xA6r\ns\xC3\xB8t\nsyltet\xC3\xB8y\n");
  // The same text in UTF-8 and in ISO-8859-1, on lines one after the other.
  const std::string utf8 = "s\xC3\xB8t bl\xC3\xA5" "b\xC3\xA6rr syltet\xC3\xB8y\n";
  const std::string latin1 = "s\xF8t bl\xE5" "b\xE6rr syltet\xF8y\n";
  const RunResult r = Qvdict(dir, {"pipe", "NB.LEX"}, utf8 + latin1);
  EXPECT_EQ(r.stdout_bytes, std::string(kBanner) + "*\n& bl\xC3\xA5" "b\xC3\xA6rr 1 4: bl\xC3\xA5" "b\xC3\xA6r\n*\n\n" +
                                "*\n& bl\xE5" "b\xE6rr 1 4: bl\xE5" "b\xE6r\n*\n\n");
  const RunResult list = Qvdict(dir, {"-l", "-d", "NB.LEX"}, utf8 + latin1 + "xyz\n");
  EXPECT_EQ(list.stdout_bytes, "bl\xC3\xA5" "b\xC3\xA6rr\nbl\xE5" "b\xE6rr\nxyz\n");
  // Named on the command line, the encoding holds for every line: the bytes
  // of a UTF-8 letter are two characters of ISO-8859-1, and no letters.
  const RunResult named = Qvdict(dir, {"-a", "-d", "NB.LEX", "-i", "iso-8859-1"}, utf8);
  EXPECT_EQ(named.stdout_bytes, std::string(kBanner) + "# s 0\n# t 3\n# bl 5\n# b 9\n# rr 12\n& syltet 1 15: syltet\xF8y\n# y 23\n\n");
}

TEST(QvdictPipeTest, BadInputIsAnsweredAndThePipeGoesOn) {
  ScratchDir dir;
  MakeDictionary(dir, "EN.LEX", kEnglish);
  const std::string input = std::string(70000, 'a') + "\n" + std::string("teh\0x\n", 6) + "$$cs teh\nthe\n";
  const RunResult r = Qvdict(dir, {"-a", "-d", "EN.LEX"}, input);
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.stderr_bytes, "");
  EXPECT_EQ(Shape(r.stdout_bytes), (std::vector<std::string>{"Error: a line over 65536 bytes is not checked", "",
                                                             "Error: a line holding a NUL byte is not checked", "",
                                                             "& cs 2", "& teh 5", "", "*", ""}));
}

// -l takes a text whole, its lines of any length (in pieces, in bounded
// memory); where the protocol has no answer (standard output fails), the run
// ends with exit code 2 and nothing on standard error.
TEST(QvdictPipeTest, ListModeTakesLinesOfAnyLengthAndFailsSilently) {
  ScratchDir dir;
  MakeDictionary(dir, "EN.LEX", kEnglish);
  std::string line;
  for (int i = 0; i < 2000000; ++i) line += "the ";
  const RunResult r = Qvdict(dir, {"-l", "-d", "EN.LEX"}, "teh " + line + "tehh\nthe teh\n");
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.stderr_bytes, "");
  EXPECT_EQ(r.stdout_bytes, "teh\ntehh\nteh\n");
  pc::testing::RunSpec run;
  run.program = "/bin/sh";
  run.arguments = {"-c", "\"$0\" -l -d EN.LEX > /dev/full", pc::testing::ProgramPath("qvdict")};
  run.working_directory = dir.path();
  run.stdin_bytes = "teh\n";
  const RunResult full = pc::testing::RunProgram(run);
  EXPECT_EQ(full.exit_code, 2);
  EXPECT_EQ(full.stderr_bytes, "");
}

TEST(QvdictPipeTest, IspellCommandLine) {
  ScratchDir dir;
  MakeDictionary(dir, "EN.LEX", kEnglish);
  dir.MakeDir("dicts");
  MakeDictionary(dir, "dicts/Norsk.lex", "s\xC3\xB8t\n");
  dir.Write("DAMAGED.LEX", dir.Read("EN.LEX").substr(0, 16500));
  const Environment path = {{"QVDICT_PATH", dir.PathOf("nowhere") + ":" + dir.PathOf("dicts")}};
  struct Case {
    std::vector<std::string> arguments;
    Environment environment;
    int exit_code;
    std::string out;  // the output's start
    std::string error;  // a part of the message; empty: none at all
  };
  const std::string teh = "teh s\xC3\xB8t\n";
  const Case cases[] = {
      {{"-vv"}, {}, 0, kBanner, ""},
      {{"-v"}, {}, 0, kBanner, ""},
      {{"-a", "-d", "EN.LEX", "-m", "-B", "-C", "-S", "-W", "3", "-T", "utf8", "-w", "x"}, {}, 0,
       std::string(kBanner) + "& teh", ""},
      {{"-a", "-dnorsk"}, path, 0, std::string(kBanner) + "# teh 0\n*\n\n", ""},
      {{"-a"}, {{"QVDICT_DICTIONARY", "NORSK"}, path[0]}, 0, std::string(kBanner) + "# teh 0\n*\n\n", ""},
      {{"-l"}, {{"QVDICT_DICTIONARY", dir.PathOf("EN.LEX")}}, 0, "teh\ns\xC3\xB8t\n", ""},
      {{"-a"}, {}, 2, "", "no dictionary"},
      {{"-a", "-d", "english"}, path, 2, "", "english: no such dictionary"},
      {{"-a", "-d", "DAMAGED.LEX"}, {}, 2, "", "DAMAGED.LEX: damaged"},
      {{"-a", "-d", "EN.LEX", "-Q"}, {}, 2, "", "unknown option -Q"},
      {{"-a", "-d", "EN.LEX", "-i", "koi8"}, {}, 2, "", "unknown encoding koi8"},
      {{"-a", "-d", "EN.LEX", "-p", dir.PathOf("dicts")}, {}, 2, "", "dicts"},
  };
  for (const Case& c : cases) {
    const std::string shown = ::testing::PrintToString(c.arguments);
    const RunResult r = Qvdict(dir, c.arguments, teh, c.environment);
    EXPECT_EQ(r.exit_code, c.exit_code) << shown << r.stderr_bytes;
    EXPECT_EQ(r.stdout_bytes.substr(0, c.out.size()), c.out) << shown;
    if (c.exit_code != 0) {
      EXPECT_EQ(r.stdout_bytes, "") << shown;  // refused before the banner
    }
    if (c.error.empty()) {
      EXPECT_EQ(r.stderr_bytes, "") << shown;
    } else {
      EXPECT_NE(r.stderr_bytes.find(c.error), std::string::npos) << shown << r.stderr_bytes;
    }
  }
}

TEST(QvdictPipeTest, PersonalListSavedAtHashAndReadBack) {
  ScratchDir dir;
  MakeDictionary(dir, "EN.LEX", kEnglish);
  const std::string check = "qvdict zork fnord\n";
  // The default list, under the configuration folder, made at the first "#".
  RunResult r = Qvdict(dir, {"-a", "-d", "EN.LEX"}, "*Qvdict\n&ZORK\n@fnord\n" + check + "#\n");
  EXPECT_EQ(r.stdout_bytes, std::string(kBanner) + "*\n*\n*\n\n");
  EXPECT_EQ(dir.Read("config/qvdict/en.words"), "Qvdict\nzork\n");
  r = Qvdict(dir, {"-a", "-d", "EN.LEX"}, check);
  EXPECT_EQ(Shape(r.stdout_bytes), (std::vector<std::string>{"*", "*", "# fnord 12", ""}));
  // A list of its own; words without "#" are not kept.
  r = Qvdict(dir, {"pipe", "EN.LEX", "-p", "mine.words"}, "*fnord\n#\n*unsaved\n");
  EXPECT_EQ(dir.Read("mine.words"), "fnord\n");
  r = Qvdict(dir, {"-l", "-d", "EN.LEX", "-p", "mine.words"}, check + "unsaved\n");
  EXPECT_EQ(r.stdout_bytes, "qvdict\nzork\nunsaved\n");
  // A save that cannot be made: the pipe goes on silently, tries once more
  // when the input ends, and only then tells it.
  dir.Write("blocked", "a file where the list's folder should be");
  r = Qvdict(dir, {"-a", "-d", "EN.LEX", "-p", "blocked/x.words"}, "*fnord\n#\nfnord\n");
  EXPECT_EQ(r.stdout_bytes, std::string(kBanner) + "*\n\n");
  EXPECT_EQ(r.exit_code, 2);
  EXPECT_NE(r.stderr_bytes.find("blocked/x.words: Not a directory"), std::string::npos) << r.stderr_bytes;
  // qvdict add moves the list into the dictionary; the list stays as it is.
  r = Qvdict(dir, {"add", "EN.LEX", "config/qvdict/en.words"}, "");
  ASSERT_EQ(r.exit_code, 0);
  r = Qvdict(dir, {"check", "EN.LEX"}, check);
  EXPECT_EQ(r.stdout_bytes, "fnord\n");
  EXPECT_EQ(dir.Read("config/qvdict/en.words"), "Qvdict\nzork\n");
}

}  // namespace

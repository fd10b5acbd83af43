// Two runs at once in one folder, qvlex beside qvlex and beside qvdict: each
// either does its whole job or stops with "IO error 11" before touching a
// file, and each dictionary ends with exactly the words of the runs that
// reported them.
#include <gtest/gtest.h>

#include <csignal>

#include <algorithm>
#include <cctype>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "dictionary/main_dict_reader.h"
#include "pc/testing/program_run.h"
#include "pc/testing/runs_together.h"
#include "pc/testing/scratch_dir.h"
#include "tests/made_words.h"

namespace {

using pc::testing::RunResult;
using pc::testing::RunSpec;
using pc::testing::ScratchDir;
using made_words::Made;
using made_words::Union;
using made_words::Words;

std::string Lines(const Words& words) { return made_words::Lines(words, "\r\n"); }

const std::string kEnter = "\r";
const std::string kDel = "\x1b[3~";

std::string Replace(const std::string& text, std::size_t old_length) {
  std::string keys;
  for (std::size_t i = 0; i < old_length; ++i) keys += kDel;
  return keys + text;
}

// An add run of the change file into the dictionary (both names relative to
// the run's folder), answering Y when the dictionary is not there yet.
std::string AddKeys(const std::string& dict, const std::string& change) {
  return Replace(dict, 11) + kEnter + Replace(dict, 11) + kEnter + kEnter + Replace(change, 10) + kEnter + "Y" + kEnter;
}

RunSpec Qvlex(const ScratchDir& dir, const std::string& keys, std::vector<std::pair<std::string, std::string>> env = {}) {
  RunSpec run;
  run.program = pc::testing::ProgramPath("qvlex");
  run.working_directory = dir.path();
  run.stdin_bytes = keys;
  run.environment = std::move(env);
  run.timeout_seconds = 60;
  return run;
}

RunSpec Qvdict(const ScratchDir& dir, std::vector<std::string> arguments) {
  RunSpec run;
  run.program = pc::testing::ProgramPath("qvdict");
  run.arguments = std::move(arguments);
  run.working_directory = dir.path();
  run.timeout_seconds = 60;
  return run;
}

std::string Upper(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return text;
}

// The final screen as one text, the frame's rows joined.
std::string ScreenText(const RunResult& r) {
  std::istringstream in(r.stdout_bytes);
  std::string all;
  for (std::string line; std::getline(in, line);) all += line + "\n";
  return all;
}


Words WordsOf(const std::string& path) {
  dictionary::MainDictReader reader;
  Words words;
  EXPECT_TRUE(reader.Open(path)) << path;
  while (reader.NextWord()) words.insert(std::string(reader.CurrentWord()));
  EXPECT_EQ(reader.IoCode(), 0);
  return words;
}

bool Reported(const RunResult& r, const std::string& dict, std::size_t words) {
  return r.exit_code == 0 && ScreenText(r).find("Dictionary " + dict + " written with " + std::to_string(words) + " words") !=
                                 std::string::npos;
}

void ExpectOnlyTheUsersFiles(const ScratchDir& dir, const std::vector<std::string>& files) {
  EXPECT_EQ(dir.ListFiles(), files);
}

TEST(QvlexTwoRuns, RunsInOneFolderShareNoWorkFiles) {
  // Big enough for the ten-file layout, so that both runs spend a while in
  // their work files. The dictionaries stand in the run's folder, or each in
  // a folder of its own while the work files still share the run's.
  const Words en = Made("en", 15000), de = Made("de", 15000);
  for (int round = 0; round < 8; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    ScratchDir dir;
    const bool apart = round >= 4;
    const std::string en_dict = apart ? "en/EN.LEX" : "EN.LEX", de_dict = apart ? "de/DE.LEX" : "DE.LEX";
    if (apart) {
      dir.MakeDir("en");
      dir.MakeDir("de");
    }
    dir.Write("en.txt", Lines(en));
    dir.Write("de.txt", Lines(de));
    std::vector<RunSpec> runs{Qvlex(dir, AddKeys(en_dict, "en.txt")), Qvlex(dir, AddKeys(de_dict, "de.txt"))};
    if (round % 2 == 1) std::swap(runs[0], runs[1]);
    const std::vector<RunResult> r = pc::testing::RunTogether(runs, round % 4 < 2 ? 0 : 3);
    const std::size_t en_at = round % 2 == 0 ? 0 : 1;
    EXPECT_TRUE(Reported(r[en_at], Upper(dir.PathOf(en_dict)), en.size())) << ScreenText(r[en_at]);
    EXPECT_TRUE(Reported(r[1 - en_at], Upper(dir.PathOf(de_dict)), de.size())) << ScreenText(r[1 - en_at]);
    EXPECT_EQ(WordsOf(dir.PathOf(en_dict)), en);
    EXPECT_EQ(WordsOf(dir.PathOf(de_dict)), de);
    ExpectOnlyTheUsersFiles(dir, apart ? std::vector<std::string>{"de", "de.txt", "en", "en.txt"}
                                       : std::vector<std::string>{"DE.LEX", "EN.LEX", "de.txt", "en.txt"});
  }
}

TEST(QvlexTwoRuns, QvlexAndQvdictOnOneDictionaryTakeTurns) {
  const Words base = Made("base", 500), a = Made("ka", 6000), b = Made("kb", 6000);
  for (int round = 0; round < 6; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    ScratchDir dir;
    dir.Write("base.txt", Lines(base));
    dir.Write("a.txt", Lines(a));
    dir.Write("b.txt", Lines(b));
    ASSERT_EQ(pc::testing::RunProgram(Qvdict(dir, {"add", "en.lex", "base.txt"})).exit_code, 0);
    // qvlex beside qvlex, then qvlex beside qvdict; each in both orders.
    std::vector<RunSpec> runs{Qvlex(dir, AddKeys("en.lex", "a.txt")),
                              round < 4 ? Qvdict(dir, {"add", "en.lex", "b.txt"}) : Qvlex(dir, AddKeys("en.lex", "b.txt"))};
    if (round % 2 == 1) std::swap(runs[0], runs[1]);
    const std::vector<RunResult> r = pc::testing::RunTogether(runs, 0);
    for (const RunResult& each : r) EXPECT_EQ(each.exit_code, 0) << each.stderr_bytes;
    EXPECT_EQ(WordsOf(dir.PathOf("en.lex")), Union(Union(base, a), b));
    ExpectOnlyTheUsersFiles(dir, {"a.txt", "b.txt", "base.txt", "en.bak", "en.lex"});
  }
}

// The first run is held up with its new dictionary written, before the sync.
TEST(QvlexTwoRuns, ARunThatFindsItsFolderHeldSaysSoAndTouchesNothing) {
  const Words base = Made("base", 500), a = Made("ka", 3000), b = Made("kb", 3000);
  struct Case {
    const char* what;
    bool second_is_qvlex;
    std::string second_dict;  // in the same folder
  };
  const Case cases[] = {
      {"qvlex on the same dictionary", true, "en.lex"},
      {"qvlex on another dictionary", true, "de.lex"},
      {"qvdict on the same dictionary", false, "en.lex"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchDir dir;
    dir.Write("base.txt", Lines(base));
    dir.Write("a.txt", Lines(a));
    dir.Write("b.txt", Lines(b));
    ASSERT_EQ(pc::testing::RunProgram(Qvdict(dir, {"add", "en.lex", "base.txt"})).exit_code, 0);
    const std::vector<std::pair<std::string, std::string>> short_wait{{"QV_LOCK_WAIT_MS", "300"}};
    RunSpec second = c.second_is_qvlex ? Qvlex(dir, AddKeys(c.second_dict, "b.txt"), short_wait)
                                       : Qvdict(dir, {"add", c.second_dict, "b.txt"});
    if (!c.second_is_qvlex) second.environment = short_wait;
    // The first run held at its first sync, the folder locked, while the
    // second runs.
    const std::vector<RunResult> r = pc::testing::RunWhileHeld(Qvlex(dir, AddKeys("en.lex", "a.txt")), second);
    EXPECT_TRUE(Reported(r[0], Upper(dir.PathOf("en.lex")), base.size() + a.size())) << ScreenText(r[0]);
    if (c.second_is_qvlex) {
      EXPECT_EQ(r[1].exit_code, 0);
      // The form, then the message with its reason (behind it, or on the
      // next row for a long name): no other line.
      const std::string screen = ScreenText(r[1]);
      const std::size_t message = screen.find("IO error 11 on file " + Upper(dir.PathOf(c.second_dict)));
      EXPECT_NE(message, std::string::npos) << screen;
      EXPECT_NE(screen.find("in use by another run - press Enter", message), std::string::npos) << screen;
      EXPECT_EQ(screen.find("waiting"), std::string::npos) << screen;
      EXPECT_EQ(screen.find("Creating work file"), std::string::npos) << screen;
    } else {
      EXPECT_EQ(r[1].exit_code, 2);
      EXPECT_NE(r[1].stderr_bytes.find(": another run is changing files in " + dir.path() + "\n"), std::string::npos)
          << r[1].stderr_bytes;
    }
    EXPECT_EQ(WordsOf(dir.PathOf("en.lex")), Union(base, a));
    ExpectOnlyTheUsersFiles(dir, {"a.txt", "b.txt", "base.txt", "en.bak", "en.lex"});
  }
}

TEST(QvlexTwoRuns, AKilledRunsLockIsFreeAtOnce) {
  const Words a = Made("ka", 3000), b = Made("kb", 3000);
  ScratchDir dir;
  dir.Write("a.txt", Lines(a));
  dir.Write("b.txt", Lines(b));
  EXPECT_EQ(pc::testing::RunKilledAtFirstSync(Qvlex(dir, AddKeys("en.lex", "a.txt"))).exit_code, -SIGKILL);
  const RunResult next = pc::testing::RunProgram(Qvlex(dir, AddKeys("en.lex", "b.txt"), {{"QV_LOCK_WAIT_MS", "0"}}));
  EXPECT_TRUE(Reported(next, Upper(dir.PathOf("en.lex")), b.size())) << ScreenText(next);
  EXPECT_EQ(WordsOf(dir.PathOf("EN.LEX")), b);
  // The killed run's work files and temporary went with the next run.
  ExpectOnlyTheUsersFiles(dir, {"EN.LEX", "a.txt", "b.txt"});
}

TEST(QvlexTwoRuns, AFolderThatCannotBeLockedIsUsedWithOneWarning) {
  ScratchDir dir;
  dir.Write("a.txt", Lines(Made("ka", 50)));
  const RunResult r = pc::testing::RunProgram(Qvlex(dir, AddKeys("en.lex", "a.txt"), {{"QV_LOCK_REFUSED", "1"}}));
  EXPECT_TRUE(Reported(r, Upper(dir.PathOf("en.lex")), 50)) << ScreenText(r);
  const std::string screen = ScreenText(r);
  const std::string warning = dir.path() + " cannot be locked: used without the lock";
  ASSERT_NE(screen.find(warning), std::string::npos) << screen;
  EXPECT_EQ(screen.find(warning, screen.find(warning) + 1), std::string::npos) << screen;
}

}  // namespace

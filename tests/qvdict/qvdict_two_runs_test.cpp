// Two qvdict runs at once on the same files: every run either does its whole
// job or stops with the reason before touching anything, and the dictionary
// at the end holds exactly the words of the runs that said they succeeded,
// in the order they took their turn.
#include <gtest/gtest.h>

#include <csignal>

#include <algorithm>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "pc/files.h"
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
using made_words::Lines;
using made_words::Words;

RunSpec Qvdict(const ScratchDir& dir, std::vector<std::string> arguments,
               std::vector<std::pair<std::string, std::string>> environment = {}) {
  RunSpec run;
  run.program = pc::testing::ProgramPath("qvdict");
  run.arguments = std::move(arguments);
  run.working_directory = dir.path();
  run.environment = std::move(environment);
  run.timeout_seconds = 60;
  return run;
}

RunResult RunAlone(const RunSpec& run) { return pc::testing::RunProgram(run); }


// The words of a dictionary as qvdict lists them; the dictionary must be sound.
Words WordsOf(const ScratchDir& dir, const std::string& dict) {
  const RunResult r = RunAlone(Qvdict(dir, {"list", dict}));
  EXPECT_EQ(r.exit_code, 0) << r.stderr_bytes;
  Words words;
  std::size_t at = 0;
  for (std::size_t end; (end = r.stdout_bytes.find('\n', at)) != std::string::npos; at = end + 1)
    words.insert(r.stdout_bytes.substr(at, end - at));
  return words;
}

// Written, or left as it was by a change of no word.
bool Succeeded(const RunResult& r) {
  return r.exit_code == 0 && (r.stdout_bytes.find(" written with ") != std::string::npos ||
                              r.stdout_bytes.find(" unchanged: ") != std::string::npos);
}

// A run that found the folder held stopped before doing anything.
void ExpectStoppedForTheOther(const RunResult& r, const ScratchDir& dir, const std::string& dict) {
  EXPECT_EQ(r.exit_code, 2);
  EXPECT_EQ(r.stdout_bytes, "");
  EXPECT_NE(r.stderr_bytes.find(dir.PathOf(dict) + ": another run is changing files in " + dir.path() + "\n"),
            std::string::npos)
      << r.stderr_bytes;
}

void ExpectNoTemporaries(const ScratchDir& dir) {
  for (const std::string& name : dir.ListFiles()) EXPECT_EQ(name.find("$$"), std::string::npos) << name;
}

const Words kBase = Made("base", 300);

TEST(QvdictTwoRuns, WritersOfOneDictionaryTakeTurnsAndEachHasItsWholeJob) {
  const Words a = Made("ka", 4000), b = Made("kb", 4000);
  for (int round = 0; round < 8; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    ScratchDir dir;
    dir.Write("a.txt", Lines(a));
    dir.Write("b.txt", Lines(b));
    dir.Write("base.txt", Lines(kBase));
    ASSERT_EQ(RunAlone(Qvdict(dir, {"add", "en.lex", "base.txt"})).exit_code, 0);
    // Both orders: a run that starts first now, second in the next round.
    std::vector<RunSpec> runs{Qvdict(dir, {"add", "en.lex", "a.txt"}), Qvdict(dir, {"add", "en.lex", "b.txt"})};
    if (round % 2 == 1) std::swap(runs[0], runs[1]);
    const std::vector<RunResult> r = pc::testing::RunTogether(runs, round % 4 < 2 ? 0 : 5);
    ASSERT_TRUE(Succeeded(r[0])) << r[0].stderr_bytes;
    ASSERT_TRUE(Succeeded(r[1])) << r[1].stderr_bytes;
    EXPECT_EQ(WordsOf(dir, "en.lex"), Union(Union(kBase, a), b));
    // The run that came second found the first one's words.
    const bool a_first = r[0].stdout_bytes.find("contains 300 words") != std::string::npos;
    const bool b_first = r[1].stdout_bytes.find("contains 300 words") != std::string::npos;
    EXPECT_NE(a_first, b_first) << r[0].stdout_bytes << r[1].stdout_bytes;
    ExpectNoTemporaries(dir);
  }
}

TEST(QvdictTwoRuns, AnAddAndADeleteAtOnceEndInTheOrderTheyTookTheirTurn) {
  const Words a = Made("ka", 3000);
  int add_last = 0, delete_last = 0;
  for (int round = 0; round < 8; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    ScratchDir dir;
    dir.Write("a.txt", Lines(a));
    dir.Write("base.txt", Lines(kBase));
    ASSERT_EQ(RunAlone(Qvdict(dir, {"add", "en.lex", "base.txt"})).exit_code, 0);
    std::vector<RunSpec> runs{Qvdict(dir, {"add", "en.lex", "a.txt"}), Qvdict(dir, {"delete", "en.lex", "a.txt"})};
    const bool add_starts = round % 2 == 0;
    if (!add_starts) std::swap(runs[0], runs[1]);
    const std::vector<RunResult> r = pc::testing::RunTogether(runs, 0);
    const RunResult& added = r[add_starts ? 0 : 1];
    const RunResult& deleted = r[add_starts ? 1 : 0];
    ASSERT_TRUE(Succeeded(added)) << added.stderr_bytes;
    ASSERT_TRUE(Succeeded(deleted)) << deleted.stderr_bytes;
    // A delete that went first found nothing to delete; one that went last
    // took every word the add had put in.
    if (deleted.stdout_bytes.find("\n0 words deleted\n") != std::string::npos) {
      ++add_last;
      EXPECT_EQ(WordsOf(dir, "en.lex"), Union(kBase, a));
      EXPECT_NE(added.stdout_bytes.find("\n3000 words added\n"), std::string::npos) << added.stdout_bytes;
    } else {
      ++delete_last;
      EXPECT_NE(deleted.stdout_bytes.find("\n3000 words deleted\n"), std::string::npos) << deleted.stdout_bytes;
      EXPECT_EQ(WordsOf(dir, "en.lex"), kBase);
    }
  }
  EXPECT_EQ(add_last + delete_last, 8);
}

TEST(QvdictTwoRuns, DictionariesInOneFolderAreWrittenInTurn) {
  const Words a = Made("ka", 4000), b = Made("kb", 4000);
  for (int round = 0; round < 6; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    ScratchDir dir;
    dir.Write("a.txt", Lines(a));
    dir.Write("b.txt", Lines(b));
    std::vector<RunSpec> runs{Qvdict(dir, {"add", "en.lex", "a.txt"}), Qvdict(dir, {"add", "de.lex", "b.txt"})};
    if (round % 2 == 1) std::swap(runs[0], runs[1]);
    const std::vector<RunResult> r = pc::testing::RunTogether(runs, 0);
    ASSERT_TRUE(Succeeded(r[0])) << r[0].stderr_bytes;
    ASSERT_TRUE(Succeeded(r[1])) << r[1].stderr_bytes;
    EXPECT_EQ(WordsOf(dir, "en.lex"), a);
    EXPECT_EQ(WordsOf(dir, "de.lex"), b);
    ExpectNoTemporaries(dir);
  }
}

// The first run is held up just before its new dictionary is synced, the
// moment another run once took for a leftover and removed.
TEST(QvdictTwoRuns, ARunThatFindsTheFolderHeldPastItsWaitStopsBeforeTouchingAnything) {
  const Words a = Made("ka", 2000), b = Made("kb", 2000);
  struct Case {
    std::string first_command, second_command;
  };
  const Case cases[] = {{"add", "add"}, {"add", "delete"}, {"delete", "add"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.first_command + " then " + c.second_command);
    ScratchDir dir;
    dir.Write("a.txt", Lines(a));
    dir.Write("b.txt", Lines(b));
    // The first run changes the dictionary (a delete finds its words there).
    const Words start = Union(kBase, b);
    dir.Write("base.txt", Lines(c.first_command == "add" ? start : Union(start, a)));
    ASSERT_EQ(RunAlone(Qvdict(dir, {"add", "en.lex", "base.txt"})).exit_code, 0);
    // The first run held at its first sync, the folder locked, while the
    // second runs.
    const std::vector<RunResult> r =
        pc::testing::RunWhileHeld(Qvdict(dir, {c.first_command, "en.lex", "a.txt"}),
                                  Qvdict(dir, {c.second_command, "en.lex", "b.txt"}, {{"QV_LOCK_WAIT_MS", "300"}}));
    ASSERT_TRUE(Succeeded(r[0])) << r[0].stderr_bytes;
    ExpectStoppedForTheOther(r[1], dir, "en.lex");
    // It said that it waited, then why it stopped: nothing else.
    EXPECT_NE(r[1].stderr_bytes.find("waiting up to 10 seconds\n"), std::string::npos) << r[1].stderr_bytes;
    const Words expected = c.first_command == "add" ? Union(start, a) : start;
    EXPECT_EQ(WordsOf(dir, "en.lex"), expected);
    ExpectNoTemporaries(dir);
  }
}

// Another program makes files beside a run held at its first sync, among
// them case-twins of the run's backup and temporaries: the run's listing of
// the folder, made under its lock, does not take them for its own; every one
// stays as it was, and the run does its whole job.
TEST(QvdictTwoRuns, FilesAnotherProgramMakesBesideARunStayAsTheyAre) {
  const Words a = Made("ka", 2000);
  ScratchDir dir;
  dir.Write("a.txt", Lines(a));
  dir.Write("base.txt", Lines(kBase));
  ASSERT_EQ(RunAlone(Qvdict(dir, {"add", "en.lex", "base.txt"})).exit_code, 0);
  const std::string old = dir.Read("en.lex");
  const std::vector<std::string> planted = {"EN.BAK", "EN.$$$", "EN.$$1", "EN.$$B", "notes.txt"};
  RunSpec plant;
  plant.program = "/bin/sh";
  plant.arguments = {"-c", "for f in 'EN.BAK' 'EN.$$$' 'EN.$$1' 'EN.$$B' notes.txt; do printf user > \"$f\"; done"};
  plant.working_directory = dir.path();
  const std::vector<RunResult> r = pc::testing::RunWhileHeld(Qvdict(dir, {"add", "en.lex", "a.txt"}), plant);
  ASSERT_TRUE(Succeeded(r[0])) << r[0].stderr_bytes;
  ASSERT_EQ(r[1].exit_code, 0) << r[1].stderr_bytes;
  EXPECT_NE(r[0].stdout_bytes.find("Old dictionary saved as " + dir.PathOf("en.bak")), std::string::npos)
      << r[0].stdout_bytes;
  EXPECT_EQ(WordsOf(dir, "en.lex"), Union(kBase, a));
  EXPECT_EQ(dir.Read("en.bak"), old);
  for (const std::string& name : planted) EXPECT_EQ(dir.Read(name), "user") << name;
}

TEST(QvdictTwoRuns, AKilledRunsLockIsFreeAtOnce) {
  const Words a = Made("ka", 2000), b = Made("kb", 2000);
  ScratchDir dir;
  dir.Write("a.txt", Lines(a));
  dir.Write("b.txt", Lines(b));
  dir.Write("base.txt", Lines(kBase));
  ASSERT_EQ(RunAlone(Qvdict(dir, {"add", "en.lex", "base.txt"})).exit_code, 0);
  // Killed while it waits before the sync, its new file written.
  EXPECT_EQ(pc::testing::RunKilledAtFirstSync(Qvdict(dir, {"add", "en.lex", "a.txt"})).exit_code, -SIGKILL);
  const RunResult next = RunAlone(Qvdict(dir, {"add", "en.lex", "b.txt"}, {{"QV_LOCK_WAIT_MS", "0"}}));
  ASSERT_TRUE(Succeeded(next)) << next.stderr_bytes;
  EXPECT_EQ(next.stderr_bytes, "");
  EXPECT_EQ(WordsOf(dir, "en.lex"), Union(kBase, b));
  ExpectNoTemporaries(dir);
}

TEST(QvdictTwoRuns, ReadersBesideAWriterSeeTheOldDictionaryOrTheNewOneWhole) {
  if (!pc::testing::CanDelaySystemCalls()) GTEST_SKIP() << "no strace";
  const Words a = Made("ka", 3000);
  struct Case {
    const char* what;
    bool linked;  // a second name in another folder: the writer rewrites the file in place
  };
  for (const Case c : {Case{"renamed", false}, Case{"rewritten in place", true}}) {
    SCOPED_TRACE(c.what);
    ScratchDir dir;
    dir.Write("a.txt", Lines(a));
    dir.Write("base.txt", Lines(kBase));
    ASSERT_EQ(RunAlone(Qvdict(dir, {"add", "en.lex", "base.txt"})).exit_code, 0);
    std::string read_as = "en.lex";
    if (c.linked) {
      dir.MakeDir("other");
      ASSERT_EQ(pc::LinkFile(dir.PathOf("en.lex"), dir.PathOf("other/en.lex")), 0);
      read_as = "other/en.lex";
    }
    // The writer is held up with its new version complete; the reader comes then.
    const std::vector<RunResult> r = pc::testing::RunTogether(
        {pc::testing::DelayedAt(Qvdict(dir, {"add", "en.lex", "a.txt"}), "fsync", 1, 2000),
         Qvdict(dir, {"list", read_as})},
        700);
    ASSERT_TRUE(Succeeded(r[0])) << r[0].stderr_bytes;
    ASSERT_EQ(r[1].exit_code, 0) << r[1].stderr_bytes;
    Words seen;
    std::size_t at = 0;
    for (std::size_t end; (end = r[1].stdout_bytes.find('\n', at)) != std::string::npos; at = end + 1)
      seen.insert(r[1].stdout_bytes.substr(at, end - at));
    // A rename leaves the reader the old file; a file rewritten in place is
    // read after the rewrite, the reader having said that it waits.
    EXPECT_EQ(seen, c.linked ? Union(kBase, a) : kBase);
    EXPECT_EQ(r[1].stderr_bytes.find("waiting") != std::string::npos, c.linked) << r[1].stderr_bytes;
    EXPECT_EQ(WordsOf(dir, read_as), Union(kBase, a));
  }
}

TEST(QvdictTwoRuns, AFolderThatCannotBeLockedIsChangedWithOneWarning) {
  ScratchDir dir;
  dir.Write("base.txt", Lines(kBase));
  ASSERT_EQ(RunAlone(Qvdict(dir, {"add", "en.lex", "base.txt"})).exit_code, 0);
  const RunResult r = RunAlone(Qvdict(dir, {"add", "en.lex", "base.txt"}, {{"QV_LOCK_REFUSED", "1"}}));
  ASSERT_TRUE(Succeeded(r)) << r.stderr_bytes;
  EXPECT_EQ(r.stderr_bytes, "qvdict: warning: " + dir.path() + ": cannot be locked here; going on without the lock\n");
}

}  // namespace

// Two installer runs at once on one editor executable: a run writes only in
// its turn, and only when the executable is still as it read it; otherwise
// it ends with a fatal error and writes nothing.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "pc/testing/program_run.h"
#include "pc/testing/runs_together.h"
#include "pc/testing/scratch_dir.h"
#include "tools/sample_executable.h"

namespace {

using pc::testing::RunResult;
using pc::testing::RunSpec;
using pc::testing::ScratchDir;
using tools::Area;

// Built from the iterator range, so zero bytes inside the data stay in the string; the zero-padded
// layouts could not be compared in full otherwise.
std::string Text(const std::vector<std::uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

std::string HelpSource() {
  // Binary mode keeps the line ends as they are. A source that cannot be opened gives an empty
  // string here, not a failure.
  std::ifstream in(QV_SAMPLE_HELP_SOURCE, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Two layouts to load: every binding, and the primaries alone.
std::vector<std::uint8_t> Layout(bool secondaries) {
  std::vector<std::uint8_t> room;
  for (const tools::KeyBinding& b : tools::DefaultLayout()) {
    for (const std::string& keys : {b.primary, b.secondary}) {
      if (keys.empty() || (!secondaries && &keys != &b.primary)) continue;
      // A record is a length byte, the key bytes and the code byte: a two-byte key sequence takes
      // four bytes, starting with 2.
      room.push_back(static_cast<std::uint8_t>(keys.size()));
      room.insert(room.end(), keys.begin(), keys.end());
      room.push_back(b.code);
    }
  }
  // Filled with zeros to the same 1024 bytes that Loaded() cuts out, so the two can be compared
  // with ==.
  room.resize(1024, 0);
  return room;
}

struct Folder {
  Folder() : sample(tools::BuildSampleExecutable({})) {
    dir.Write("QV.EXE", Text(sample.bytes));
    dir.Write("QV.TXT", HelpSource());
    dir.Write("ALL.CFG", Text(tools::SampleConfigurationFile({}, std::nullopt, Layout(true))));
    dir.Write("PRI.CFG", Text(tools::SampleConfigurationFile({}, std::nullopt, Layout(false))));
  }
  // Only describes the run; the caller starts it, alone or beside another, and may still change
  // it, as the killed-run test does with the timeout.
  RunSpec Load(const std::string& file, std::vector<std::pair<std::string, std::string>> env = {}) const {
    RunSpec run;
    run.program = pc::testing::ProgramPath("qvinst");
    run.arguments = {"/L" + file};
    run.working_directory = dir.path();
    run.environment = std::move(env);
    run.timeout_seconds = 60;
    return run;
  }
  // The layout the keyboard area holds now.
  std::string Loaded() const {
    // The layout starts two bytes into the area, at the offset the sample builder reported.
    return dir.Read("QV.EXE").substr(sample.area_offsets[static_cast<std::size_t>(Area::kKeyboard)] + 2, 1024);
  }
  ScratchDir dir;
  tools::SampleExecutable sample;
};

// Exit code 0 here and 1 in EndedWith make the two outcomes exclude each other.
bool Configured(const RunResult& r) {
  return r.exit_code == 0 && r.stdout_bytes.find("QV.EXE V3.0 successfully configured") != std::string::npos;
}

bool EndedWith(const RunResult& r, const std::string& message) {
  return r.exit_code == 1 && r.stdout_bytes.find(message + " - press Enter") != std::string::npos;
}

TEST(QvinstTwoRuns, LoadsAtOnceEndWithTheLayoutOfARunThatSucceeded) {
  const std::string all = Text(Layout(true)), primaries = Text(Layout(false));
  for (int round = 0; round < 10; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    const Folder f;
    std::vector<RunSpec> runs{f.Load("ALL.CFG"), f.Load("PRI.CFG")};
    // Order alternates by round and the start gap changes every two rounds, so rounds 0 to 3 pair
    // both orders with both gaps, 0 and 5.
    const bool all_first = round % 2 == 0;
    if (!all_first) std::swap(runs[0], runs[1]);
    const std::vector<RunResult> r = pc::testing::RunTogether(runs, round % 4 < 2 ? 0 : 5);
    // Results are taken in the order of the specs, so the swap has to be undone here.
    const RunResult& by_all = r[all_first ? 0 : 1];
    const RunResult& by_primaries = r[all_first ? 1 : 0];
    // Each run either configured or ended, saying why, before writing.
    for (const RunResult* each : {&by_all, &by_primaries})
      EXPECT_TRUE(Configured(*each) || EndedWith(*each, "QV.EXE was changed by another run")) << each->stdout_bytes;
    // If neither run succeeded, the layout checks below would have nothing to compare with.
    ASSERT_TRUE(Configured(by_all) || Configured(by_primaries));
    const std::string loaded = f.Loaded();
    if (!Configured(by_all)) {
      EXPECT_EQ(loaded, primaries);
    }
    if (!Configured(by_primaries)) {
      EXPECT_EQ(loaded, all);
    }
    // When both succeed, either may have written last; a mixture of the two layouts still fails.
    EXPECT_TRUE(loaded == all || loaded == primaries);
  }
}

TEST(QvinstTwoRuns, ARunWhoseExecutableChangedOrStaysHeldWritesNothing) {
  if (!pc::testing::CanDelaySystemCalls()) GTEST_SKIP() << "no strace";
  struct Case {
    const char* wait_ms;  // the second run's wait; empty: the usual one
    std::string message;
  };
  const Case cases[] = {
      {"", "QV.EXE was changed by another run"},
      {"300", "QV.EXE is in use by another run"},
  };
  // The first run keeps its lock for 2500 ms and the second starts 800 ms after it. A wait of 300
  // ms runs out at about 1100, while the lock is held; the usual wait outlasts it, and the second
  // run then finds the executable changed.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    const Folder f;
    std::vector<std::pair<std::string, std::string>> env;
    // Left unset for the empty case, so that the program's own wait applies.
    if (*c.wait_ms != '\0') env.push_back({"QV_LOCK_WAIT_MS", c.wait_ms});
    // The first run holds its turn for a while before it writes anything.
    const std::vector<RunResult> r = pc::testing::RunTogether(
        {pc::testing::DelayedAt(f.Load("ALL.CFG"), "flock", 1, 2500, pc::testing::Delay::kAfter),
         f.Load("PRI.CFG", env)},
        800);
    EXPECT_TRUE(Configured(r[0])) << r[0].stdout_bytes;
    EXPECT_TRUE(EndedWith(r[1], c.message)) << r[1].stdout_bytes;
    EXPECT_EQ(f.Loaded(), Text(Layout(true)));
    // QV.HLP comes from the successful run, since Folder does not write it; any leftover temporary
    // file would fail this comparison.
    EXPECT_EQ(f.dir.ListFiles(), (std::vector<std::string>{"ALL.CFG", "PRI.CFG", "QV.EXE", "QV.HLP", "QV.TXT"}));
  }
}

TEST(QvinstTwoRuns, AKilledRunsLockIsFreeAtOnce) {
  if (!pc::testing::CanDelaySystemCalls()) GTEST_SKIP() << "no strace";
  const Folder f;
  RunSpec doomed = pc::testing::DelayedAt(f.Load("ALL.CFG"), "flock", 1, 20000, pc::testing::Delay::kAfter);
  // Far shorter than the 20000 ms delay, so the run is killed while it still holds the lock.
  doomed.timeout_seconds = 2;
  EXPECT_TRUE(pc::testing::RunProgram(doomed).timed_out);
  // With a wait of 0, a lock that outlived its process would end this run instead of merely
  // slowing it.
  const RunResult next = pc::testing::RunProgram(f.Load("PRI.CFG", {{"QV_LOCK_WAIT_MS", "0"}}));
  EXPECT_TRUE(Configured(next)) << next.stdout_bytes;
  EXPECT_EQ(f.Loaded(), Text(Layout(false)));
}

}  // namespace

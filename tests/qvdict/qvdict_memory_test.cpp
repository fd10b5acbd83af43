// qvdict under a limit of its address space (ulimit -v), from the smallest at
// which the program starts to one at which it succeeds: each run succeeds,
// or says "qvdict: DICT: not enough memory" with exit code 2, the dictionary
// as it was and nothing of the run left in its folder; never an abort or a
// crash, whichever thread ran out.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "pc/testing/program_run.h"
#include "pc/testing/scratch_dir.h"

namespace {

using pc::testing::RunResult;
using pc::testing::ScratchDir;

// Words of 3 to 12 letters of a fixed sequence, one a line; about 8 bytes a word.
std::string WordList(std::size_t count, std::uint32_t seed) {
  std::string out;
  std::uint32_t x = seed;
  const auto next = [&x] {
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    return x;
  };
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint32_t length = 3 + next() % 10;
    for (std::uint32_t j = 0; j < length; ++j) out += static_cast<char>('a' + next() % 26);
    out += '\n';
  }
  return out;
}

// The folder as a test leaves it: each file's bytes by its name.
std::map<std::string, std::string> Contents(const ScratchDir& dir) {
  std::map<std::string, std::string> files;
  for (const std::string& name : dir.ListFiles())
    if (name != "cache" && name != "config") files[name] = dir.Read(name);
  return files;
}

// qvdict in the folder, its threads fixed, under `kilobytes` of address
// space (0: none).
RunResult Limited(const ScratchDir& dir, std::uint64_t kilobytes, const std::vector<std::string>& arguments) {
  pc::testing::RunSpec run;
  run.program = "/bin/bash";
  const std::string limit = kilobytes == 0 ? "unlimited" : std::to_string(kilobytes);
  run.arguments = {"-c", "ulimit -v " + limit + " && exec \"$0\" \"$@\"", pc::testing::ProgramPath("qvdict")};
  run.arguments.insert(run.arguments.end(), arguments.begin(), arguments.end());
  run.environment = {{"QVDICT_THREADS", "4"},
                     {"HOME", dir.path()},
                     {"XDG_CONFIG_HOME", dir.PathOf("config")},
                     {"XDG_CACHE_HOME", dir.PathOf("cache")}};
  run.working_directory = dir.path();
  run.timeout_seconds = 300;
  RunResult r = pc::testing::RunProgram(run);
  EXPECT_FALSE(r.timed_out);
  return r;
}

// The output with the run's folder as DIR, so that runs in two folders compare.
std::string InFolder(std::string text, const ScratchDir& dir) {
  for (std::size_t at; (at = text.find(dir.path())) != std::string::npos;) text.replace(at, dir.path().size(), "DIR");
  return text;
}

struct Command {
  const char* name;
  std::vector<std::string> arguments;
  std::vector<std::uint64_t> limits;  // kilobytes, the last one enough
};

TEST(QvdictMemoryTest, OutOfMemoryAnywhereIsTheMessageAndNothingChanged) {
#if defined(QV_SANITIZED)
  GTEST_SKIP() << "a sanitizer's shadow memory does not fit under such limits";
#endif
  ScratchDir source;
  source.Write("big.txt", WordList(1200000, 7));     // about 9 MB
  source.Write("words.txt", WordList(300000, 11));   // the dictionary's words
  source.Write("delete.txt", WordList(100000, 11));  // its first words
  std::string text;
  for (int i = 0; i < 20000; ++i) text += "the recieve of a helo in the wrold of colour " + std::to_string(i) + "\n";
  source.Write("text.txt", text);
  const RunResult made = Limited(source, 0, {"add", "base.lex", "words.txt"});
  ASSERT_EQ(made.exit_code, 0) << made.stderr_bytes;
  pc::testing::RunSpec make_aux;
  make_aux.program = pc::testing::ProgramPath("make-sample-dic");
  make_aux.arguments = {source.PathOf("words.txt"), source.PathOf("base.dic")};
  const RunResult aux = pc::testing::RunProgram(make_aux);
  ASSERT_EQ(aux.exit_code, 0) << aux.stderr_bytes;
  const std::string base = source.Read("base.lex");
  const std::string aux_bytes = source.Read("base.dic");
  const std::string inputs = source.path() + "/";

  const std::vector<std::uint64_t> low = {5000, 8000, 16000, 30000, 50000};
  const auto with = [&low](std::vector<std::uint64_t> more) {
    std::vector<std::uint64_t> all = low;
    all.insert(all.end(), more.begin(), more.end());
    return all;
  };
  const Command commands[] = {
      {"add", {"add", "x.lex", inputs + "big.txt"}, with({70000, 80000, 90000, 120000, 160000, 200000, 400000})},
      {"delete", {"delete", "x.lex", inputs + "delete.txt"}, with({70000, 100000, 200000, 400000})},
      {"convert", {"convert", "x.dic", "x.lex"}, with({70000, 100000, 200000, 400000})},
      {"check", {"check", "x.lex", inputs + "text.txt"}, with({70000, 100000, 200000, 400000})},
      {"list", {"list", "x.lex"}, with({70000, 100000, 200000, 400000})},
      {"suggest",
       {"suggest", "x.lex", "recieve", "helo", "wrold"},
       with({70000, 100000, 200000, 300000, 400000, 600000, 1000000})},
  };
  for (const Command& c : commands) {
    // What the command does without a limit.
    ScratchDir free_run;
    free_run.Write("x.lex", base);
    free_run.Write("x.dic", aux_bytes);
    const RunResult expected = Limited(free_run, 0, c.arguments);
    ASSERT_LE(expected.exit_code, 1) << c.name << ": " << expected.stderr_bytes;
    const std::map<std::string, std::string> done = Contents(free_run);
    for (std::size_t i = 0; i < c.limits.size(); ++i) {
      const std::uint64_t limit = c.limits[i];
      SCOPED_TRACE(std::string(c.name) + " under ulimit -v " + std::to_string(limit));
      ScratchDir dir;
      dir.Write("x.lex", base);
      dir.Write("x.dic", aux_bytes);
      const std::map<std::string, std::string> before = Contents(dir);
      const RunResult r = Limited(dir, limit, c.arguments);
      if (r.exit_code == expected.exit_code && r.stderr_bytes == expected.stderr_bytes) {
        EXPECT_EQ(InFolder(r.stdout_bytes, dir), InFolder(expected.stdout_bytes, free_run));
        EXPECT_TRUE(Contents(dir) == done) << "the files differ from those of a run without a limit";
        continue;
      }
      EXPECT_NE(i + 1, c.limits.size()) << "the largest limit is enough: " << r.stderr_bytes;
      EXPECT_EQ(r.exit_code, 2) << r.stderr_bytes;
      EXPECT_EQ(r.stderr_bytes, "qvdict: x.lex: not enough memory\n");
      EXPECT_TRUE(Contents(dir) == before) << "a file changed, or one was left";
    }
  }
}

}  // namespace

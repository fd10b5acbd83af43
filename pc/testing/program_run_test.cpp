/*
 * Real system programs are run through RunProgram to check its streams, exit codes, time limit and
 * failure to start. Further tests cover the path helpers and the scratch folder, whose removal is
 * confirmed by a separate process.
 */
#include "pc/testing/program_run.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <string>

#include "pc/testing/scratch_dir.h"

namespace pc::testing {
namespace {

TEST(RunProgram, StreamsExitCodeAndWorkingDirectory) {
  ScratchDir dir;
  dir.Write("IN.TXT", "from file");
  RunSpec run;
  run.program = "/bin/sh";
  // cat returns only once its input ends, so the text printed after it also shows that the pipe
  // was closed.
  run.arguments = {"-c", "cat; printf '|%s|' \"$QV_TEST_VALUE\"; cat IN.TXT; printf err >&2; exit 3"};
  run.working_directory = dir.path();
  // The length 11 is given because the last byte is a NUL, which a plain C string would lose.
  run.stdin_bytes = std::string("keys\r\x1b[27u\0", 11);
  run.environment = {{"QV_TEST_VALUE", "set"}};
  RunResult result = RunProgram(run);
  EXPECT_FALSE(result.timed_out);
  EXPECT_EQ(result.exit_code, 3);
  EXPECT_EQ(result.stdout_bytes, std::string("keys\r\x1b[27u\0", 11) + "|set|from file");
  EXPECT_EQ(result.stderr_bytes, "err");
}

TEST(RunProgram, InputEndsAfterTheBytes) {
  RunSpec run;
  run.program = "/bin/cat";
  // cat writes back while it is still being fed, so writing all the input before reading any
  // output would leave both sides stuck on full pipes.
  std::string big(1 << 20, 'k');  // more than a pipe holds
  run.stdin_bytes = big;
  RunResult result = RunProgram(run);
  EXPECT_EQ(result.exit_code, 0);
  EXPECT_EQ(result.stdout_bytes, big);
}

TEST(RunProgram, ProgramThatIgnoresItsInput) {
  RunSpec run;
  run.program = "/bin/true";
  // The input cannot fit in the pipe, so the writer meets a closed read end and must survive it.
  run.stdin_bytes = std::string(1 << 20, 'k');
  RunResult result = RunProgram(run);
  EXPECT_EQ(result.exit_code, 0);
  EXPECT_FALSE(result.timed_out);
}

TEST(RunProgram, TimeoutKills) {
  RunSpec run;
  run.program = "/bin/sh";
  run.arguments = {"-c", "sleep 30"};
  run.timeout_seconds = 1;
  RunResult result = RunProgram(run);
  EXPECT_TRUE(result.timed_out);
  // 9 is SIGKILL, reported as a negative number like every end by a signal.
  EXPECT_EQ(result.exit_code, -9);
}

TEST(RunProgram, SignalAndMissingProgram) {
  RunSpec run;
  run.program = "/bin/sh";
  run.arguments = {"-c", "kill -TERM $$"};
  EXPECT_EQ(RunProgram(run).exit_code, -15);
  run.program = "/no/such/program";
  RunResult missing = RunProgram(run);
  // The fork succeeds and execve fails in the child, so the failure shows as code 127 with a
  // message on stderr.
  EXPECT_EQ(missing.exit_code, 127);
  EXPECT_NE(missing.stderr_bytes, "");
}

TEST(ProgramPath, UsesTheBuildsFolders) {
  const char* bin = std::getenv("QV_BIN_DIR");
  const char* source = std::getenv("QV_SOURCE_DIR");
  // The values are copied because setenv may invalidate what getenv returned; afterwards the old
  // pointers only tell set from unset.
  std::string old_bin = bin != nullptr ? bin : "", old_source = source != nullptr ? source : "";
  ::setenv("QV_BIN_DIR", "/x/bin", 1);
  ::setenv("QV_SOURCE_DIR", "/x/src", 1);
  EXPECT_EQ(ProgramPath("qvlex"), "/x/bin/qvlex");
  EXPECT_EQ(SourcePath("tools/sample.txt"), "/x/src/tools/sample.txt");
  auto restore = [](const char* key, const char* was, const std::string& value) {
    if (was != nullptr) ::setenv(key, value.c_str(), 1);
    else ::unsetenv(key);
  };
  restore("QV_BIN_DIR", bin, old_bin);
  restore("QV_SOURCE_DIR", source, old_source);
}

TEST(ScratchDir, FilesModesLinksAndCleanUp) {
  // The path is kept outside the block so that it can be checked after the destructor has run.
  std::string kept_path;
  {
    ScratchDir dir;
    kept_path = dir.path();
    dir.Write("B.TXT", std::string("a\0b", 3));
    dir.MakeDir("A");
    dir.Write("A/IN", "x");
    dir.Chmod("A", 0500);  // removal copes with a folder made unwritable
    dir.Symlink("B.TXT", "C");
    dir.Chmod("B.TXT", 0400);
    EXPECT_EQ(dir.Read("B.TXT"), std::string("a\0b", 3));
    EXPECT_EQ(dir.Read("C"), std::string("a\0b", 3));
    EXPECT_EQ(dir.Read("MISSING"), "");
    EXPECT_TRUE(dir.Exists("C"));
    EXPECT_FALSE(dir.Exists("c"));
    EXPECT_EQ(dir.Mode("B.TXT"), 0400u);
    // The expected list is in name order, not order of creation, and leaves out IN, which lies
    // inside A.
    EXPECT_EQ(dir.ListFiles(), (std::vector<std::string>{"A", "B.TXT", "C"}));
  }
  ScratchDir probe;
  EXPECT_NE(probe.path(), kept_path);
  RunSpec test;
  test.program = "/bin/sh";
  // test -e exits with 1 when the path is gone.
  test.arguments = {"-c", "test -e '" + kept_path + "'"};
  EXPECT_EQ(RunProgram(test).exit_code, 1);
}

}  // namespace
}  // namespace pc::testing

// The probe program run as scripts run the real programs: keys on a pipe,
// the final screen read from standard output, beeps counted on standard error.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <sstream>
#include <string>
#include <vector>

#include "pc/testing/program_run.h"

namespace {

using pc::testing::ProgramPath;
using pc::testing::RunProgram;
using pc::testing::RunResult;
using pc::testing::RunSpec;

// Keys reach the probe as raw bytes on a pipe, so a test spells out special keys as terminal
// escape sequences. A probe that hangs is stopped after 20 seconds and shows up as timed_out,
// which is why tests look at that flag first.
RunResult RunProbe(const std::string& keys, std::vector<std::pair<std::string, std::string>> environment = {},
              std::vector<std::string> arguments = {}) {
  RunSpec run;
  run.program = ProgramPath("terminal_probe");
  run.arguments = std::move(arguments);
  run.stdin_bytes = keys;
  run.environment = std::move(environment);
  run.timeout_seconds = 20;
  return RunProgram(run);
}

// A newline ends a line rather than starting another, so a screen of 25 newline-ended rows gives
// 25 entries, with blank rows kept as empty strings.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The probe writes its status at row 10 counted from 1, hence index 9. Output that is too short
// gives a marker text, so the comparison fails readably instead of indexing past the end.
std::string StatusLine(const RunResult& result) {
  const auto lines = Lines(result.stdout_bytes);
  return lines.size() >= 10 ? lines[9] : std::string("<no row 10>");
}

TEST(HeadlessRun, FinalScreenIsPrintedAsText) {
  const RunResult result = RunProbe("\x1b[27u");
  ASSERT_FALSE(result.timed_out);
  EXPECT_EQ(result.exit_code, 0);
  const auto lines = Lines(result.stdout_bytes);
  ASSERT_EQ(lines.size(), 25u);
  EXPECT_EQ(lines[0], "");
  // The frame spans columns 10 to 50, so 9 blanks come before the corner. Between the corners lie
  // 39 columns; the 7 of the title leave 32, which is 16 bars on each side.
  std::string top = std::string(9, ' ') + "\xe2\x95\x94";
  for (int i = 0; i < 16; ++i) top += "\xe2\x95\x90";
  top += " Probe ";
  for (int i = 0; i < 16; ++i) top += "\xe2\x95\x90";
  top += "\xe2\x95\x97";
  EXPECT_EQ(lines[1], top);
  // The text starts at column 12 and takes 8 cells, up to column 19, so 30 blanks remain before
  // the right border at column 50. The probe's single bytes 0x9B, 0x9D and 0xAF must come out as
  // two-byte UTF-8 characters.
  EXPECT_EQ(lines[3], std::string(9, ' ') + "\xe2\x95\x91 \xe2\x86\x91\xe2\x86\x93\xe2\x86\x90\xe2\x97\x84 "
                                             "\xc3\xb8\xc3\x98\xc2\xa4" + std::string(30, ' ') + "\xe2\x95\x91");
  // Offsets here are bytes: 9 one-byte blanks, then a corner that takes 3 bytes in UTF-8.
  EXPECT_EQ(lines[7].substr(9, 3), "\xe2\x95\x9a");
  EXPECT_EQ(lines[9], "Insert off  Scroll off  Rows 25  Mode 3  Last none");
  EXPECT_EQ(lines[24], "");
  EXPECT_EQ(result.stderr_bytes, "");
}

TEST(HeadlessRun, KeysComeThroughTheDecoderInOrder) {
  const struct {
    const char* name;
    std::string keys;
    // Esc ends the probe without redrawing, so the status still shows the key before it: K and the
    // code for a plain key, X and the second byte for one that reads as 0 first. Scroll lock
    // returns no key and so causes no redraw; the letter after it in those cases is what makes the
    // new state visible.
    std::string status;
  } cases[] = {
      {"a letter", "a\x1b[27u", "Insert off  Scroll off  Rows 25  Mode 3  Last K97"},
      {"ins flips the insert state", "\x1b[2~\x1b[27u", "Insert on   Scroll off  Rows 25  Mode 3  Last X82"},
      {"ins twice", "\x1b[2~\x1b[2~\x1b[27u", "Insert off  Scroll off  Rows 25  Mode 3  Last X82"},
      {"scroll lock chord is no keystroke", "\x1b\x13x\x1b[27u", "Insert off  Scroll on   Rows 25  Mode 3  Last K120"},
      {"scroll lock key twice", "\x1b[57359uy\x1b[57359uz\x1b[27u", "Insert off  Scroll off  Rows 25  Mode 3  Last K122"},
      {"scroll lock key", "\x1b[57359uy\x1b[27u", "Insert off  Scroll on   Rows 25  Mode 3  Last K121"},
      {"alt letter", "\x1bx\x1b[27u", "Insert off  Scroll off  Rows 25  Mode 3  Last X45"},
      {"ctrl-f10", "\x1b[21;5~\x1b[27u", "Insert off  Scroll off  Rows 25  Mode 3  Last X103"},
      {"backspace key", "\x7f\x1b[27u", "Insert off  Scroll off  Rows 25  Mode 3  Last K8"},
      {"national letter", "\xc3\xb8\x1b[27u", "Insert off  Scroll off  Rows 25  Mode 3  Last K155"},
      {"unknown sequence swallowed", "z\x1b[99~\x1b[27u", "Insert off  Scroll off  Rows 25  Mode 3  Last K122"},
      {"lone esc at the end", "w\x1b", "Insert off  Scroll off  Rows 25  Mode 3  Last K119"},
      {"end of input acts as esc", "v", "Insert off  Scroll off  Rows 25  Mode 3  Last K118"},
  };
  for (const auto& c : cases) {
    const RunResult result = RunProbe(c.keys);
    ASSERT_FALSE(result.timed_out) << c.name;
    EXPECT_EQ(result.exit_code, 0) << c.name;
    EXPECT_EQ(StatusLine(result), c.status) << c.name;
  }
}

TEST(HeadlessRun, ASequenceCutByTheReadsIsOneKeyHoweverBusyTheProgram) {
  // The first read ends just after the Esc of the Ins key's sequence; the
  // program then works for longer than the pause before it reads the rest.
  std::string keys = "p" + std::string(510, 'k') + "\x1b";
  // The bytes so far number 1 + 510 + 1 = 512, and the cut falls here only while that matches the
  // size of the first read. Were the Esc taken as a key of its own, the run would end with K107
  // and insert still off.
  keys += "[2~\x1b[27u";
  const RunResult result = RunProbe(keys);
  ASSERT_FALSE(result.timed_out);
  EXPECT_EQ(result.exit_code, 0);
  EXPECT_EQ(StatusLine(result), "Insert on   Scroll off  Rows 25  Mode 3  Last X82");
}

TEST(HeadlessRun, EachBeepIsOneBelOnStandardError) {
  const RunResult result = RunProbe("bbxb\x1b[27u");
  EXPECT_EQ(result.exit_code, 0);
  // Three of the four keys are 'b'; the 'x' must add nothing.
  EXPECT_EQ(result.stderr_bytes, "\a\a\a");
  EXPECT_EQ(result.stdout_bytes.find('\a'), std::string::npos);
}

TEST(HeadlessRun, ExitCodeAndScreenOfAnyEnd) {
  // The 'q' exits before the status is redrawn, so the 'k', code 107, stays the last key shown.
  const RunResult result = RunProbe("kq");
  EXPECT_EQ(result.exit_code, 3);
  EXPECT_EQ(StatusLine(result), "Insert off  Scroll off  Rows 25  Mode 3  Last K107");
}

TEST(HeadlessRun, ReturningFromMainPrintsTheScreenToo) {
  // Unlike 'q', which calls pc::Exit, 'r' returns from main, so the screen has to be printed on
  // that path as well.
  const RunResult result = RunProbe("jr");
  EXPECT_EQ(result.exit_code, 4);
  EXPECT_EQ(StatusLine(result), "Insert off  Scroll off  Rows 25  Mode 3  Last K106");
  EXPECT_EQ(Lines(result.stdout_bytes).size(), 25u);
}

TEST(HeadlessRun, ASignalEndsTheRunByThatSignal) {
  const RunResult result = RunProbe("f");
  ASSERT_FALSE(result.timed_out);
  // A run ended by a signal is reported as the negated signal number, which keeps it apart from
  // ordinary exit codes.
  EXPECT_EQ(result.exit_code, -SIGTERM);
}

TEST(HeadlessRun, AnUncaughtExceptionStillPrintsTheScreen) {
  const RunResult result = RunProbe("ge");
  ASSERT_FALSE(result.timed_out);
  // An exception that nobody catches ends in std::terminate, which aborts by default, hence
  // SIGABRT.
  EXPECT_EQ(result.exit_code, -SIGABRT);
  EXPECT_EQ(Lines(result.stdout_bytes).size(), 25u);
  EXPECT_EQ(StatusLine(result), "Insert off  Scroll off  Rows 25  Mode 3  Last K103");
}

// A row count of 47 falls back to 43, and text that is no number gives 25. Each case needs at
// least one variable, because the failure messages read the first one.
TEST(HeadlessRun, DisplayAnswersFromTheEnvironment) {
  const struct {
    std::vector<std::pair<std::string, std::string>> environment;
    std::size_t rows;
    std::string status;
  } cases[] = {
      {{{"NO_COLOR", "1"}}, 25, "Insert off  Scroll off  Rows 25  Mode 7  Last none"},
      {{{"QV_ROWS", "50"}}, 50, "Insert off  Scroll off  Rows 50  Mode 3  Last none"},
      {{{"QV_ROWS", "43"}}, 43, "Insert off  Scroll off  Rows 43  Mode 3  Last none"},
      {{{"QV_ROWS", "47"}}, 43, "Insert off  Scroll off  Rows 43  Mode 3  Last none"},
      {{{"QV_ROWS", "junk"}}, 25, "Insert off  Scroll off  Rows 25  Mode 3  Last none"},
      {{{"TERM", "dumb"}}, 25, "Insert off  Scroll off  Rows 25  Mode 3  Last none"},
  };
  for (const auto& c : cases) {
    const RunResult result = RunProbe("", c.environment);
    EXPECT_EQ(result.exit_code, 0);
    EXPECT_EQ(Lines(result.stdout_bytes).size(), c.rows) << c.environment[0].first;
    EXPECT_EQ(StatusLine(result), c.status) << c.environment[0].first;
  }
}

TEST(HeadlessRun, HelpLeavesTheScreenAlone) {
  const RunResult result = RunProbe("", {}, {"--help"});
  EXPECT_EQ(result.exit_code, 0);
  // The whole output is compared, so a screen printed after the help line would fail the test.
  EXPECT_EQ(result.stdout_bytes, "terminal_probe: keys on a framed screen\n");
}

TEST(HeadlessRun, DamagedInputNeverHangs) {
  std::string keys;
  // Since 37 is odd, the values run through all 256 bytes before repeating, so 4096 steps give
  // each byte 16 times.
  for (int i = 0; i < 4096; ++i) keys += static_cast<char>((i * 37 + 11) % 256);
  // These keys would end the run early or, for 'p', pause it 150 ms each time. Without them only
  // the end of input ends the run, with code 0.
  keys.erase(std::remove_if(keys.begin(), keys.end(),
                            [](char c) { return c == 'q' || c == 'r' || c == 'f' || c == 'e' || c == 'p' || c == 27; }),
             keys.end());
  // The overlong sequence goes in front after the filtering, which would otherwise remove its Esc.
  keys = "\x1b[" + std::string(5000, '9') + keys;
  const RunResult result = RunProbe(keys);
  ASSERT_FALSE(result.timed_out);
  EXPECT_EQ(result.exit_code, 0);
  EXPECT_EQ(Lines(result.stdout_bytes).size(), 25u);
}

}  // namespace

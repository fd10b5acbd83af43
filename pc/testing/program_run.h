// Runs a real program the way the end-to-end tests drive it: keys as bytes on
// a pipe that is closed once written, the final screen read from stdout.
#pragma once
#include <string>
#include <utility>
#include <vector>

namespace pc::testing {

struct RunSpec {
  std::string program;                 // a path, e.g. ProgramPath("qvlex")
  std::vector<std::string> arguments;  // after the program name
  std::string working_directory;       // empty: the test's own
  std::string stdin_bytes;
  std::vector<std::pair<std::string, std::string>> environment;  // added or replacing
  int timeout_seconds = 30;
  // Killed (SIGKILL, with all its processes) as soon as this file exists:
  // a run held at a known point (QV_HOLD_AT_SYNC) ends there.
  std::string kill_when_there;
};

struct RunResult {
  int exit_code = -1;  // the exit status, or minus the signal that ended it
  std::string stdout_bytes;
  std::string stderr_bytes;
  bool timed_out = false;  // killed after timeout_seconds
};

RunResult RunProgram(const RunSpec& run);

// $QV_BIN_DIR/name: where the build puts the programs.
std::string ProgramPath(const std::string& name);
// $QV_SOURCE_DIR/relative: sample data kept in the source tree.
std::string SourcePath(const std::string& relative);

}  // namespace pc::testing

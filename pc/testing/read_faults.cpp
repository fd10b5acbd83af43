/*
 * A run is rewritten into one of strace with the original program and arguments behind its
 * options. A test can first count the calls that touch a path, then repeat the run once for each
 * number with that call failing.
 */
#include "pc/testing/read_faults.h"

#include <cstdlib>
#include <fstream>

#include "pc/testing/scratch_dir.h"

namespace pc::testing {
namespace {

RunSpec Traced(const RunSpec& run, const std::string& path, std::vector<std::string> strace_arguments) {
  RunSpec traced = run;
  traced.program = "/usr/bin/strace";
  traced.arguments = {"-f", "-qq", "-P", path};
  traced.arguments.insert(traced.arguments.end(), strace_arguments.begin(), strace_arguments.end());
  traced.arguments.push_back(run.program);
  traced.arguments.insert(traced.arguments.end(), run.arguments.begin(), run.arguments.end());
  // The leak check of a sanitizer build cannot run under a tracer.
  traced.environment.emplace_back("ASAN_OPTIONS", "detect_leaks=0");
  return traced;
}

}  // namespace

// Tracing a trivial command shows that strace is installed and also that it is permitted to trace.
bool TracingWorks() { return std::system("strace -qq -o /dev/null true >/dev/null 2>&1") == 0; }

int CallsOf(const RunSpec& run, const std::string& path, const std::string& call) {
  if (!TracingWorks()) return -1;
  ScratchDir log_dir;
  const std::string log = log_dir.PathOf("trace");
  RunProgram(Traced(run, path, {"-o", log, "-e", "trace=" + call}));
  std::ifstream in(log);
  int calls = 0;
  // Matching "read(" counts a call once even when strace splits it, since the second part reads
  // "read resumed".
  for (std::string line; std::getline(in, line);)
    if (line.find(call + "(") != std::string::npos) ++calls;
  return calls;
}

RunResult RunWithCallFailing(const RunSpec& run, const std::string& path, const std::string& call, int nth,
                             const std::string& error) {
  // For the second read this gives "inject=read:error=EIO:when=2". The trace goes to /dev/null to
  // keep it out of the program's stderr.
  return RunProgram(Traced(run, path, {"-o", "/dev/null", "-e", "trace=" + call, "-e",
                                       "inject=" + call + ":error=" + error + ":when=" + std::to_string(nth)}));
}

int ReadsOf(const RunSpec& run, const std::string& path) { return CallsOf(run, path, "read"); }

RunResult RunWithReadFailing(const RunSpec& run, const std::string& path, int nth) {
  return RunWithCallFailing(run, path, "read", nth);
}

}  // namespace pc::testing

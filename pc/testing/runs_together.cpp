/*
 * Programs are made to overlap at chosen points: started side by side, held or killed at their
 * first sync, or slowed at one system call. The hold works through a file that the program creates
 * and the test watches for, and whose removal lets the program go on.
 */
#include "pc/testing/runs_together.h"

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <string>
#include <cstdlib>
#include <thread>
#include <utility>

#include "pc/testing/read_faults.h"

namespace pc::testing {
namespace {

constexpr const char* kTracer = "/usr/bin/strace";

}  // namespace

std::vector<RunResult> RunTogether(const std::vector<RunSpec>& runs, int stagger_ms) {
  // The vector has its full size before any thread starts, so each thread writes its own element
  // and nothing is moved under it.
  std::vector<RunResult> results(runs.size());
  std::vector<std::thread> threads;
  for (std::size_t i = 0; i < runs.size(); ++i) {
    if (i > 0 && stagger_ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(stagger_ms));
    threads.emplace_back([&results, &runs, i] { results[i] = RunProgram(runs[i]); });
  }
  for (std::thread& t : threads) t.join();
  return results;
}

// A name of its own for each hold.
std::filesystem::path HoldFile() {
  static int made = 0;
  // The process id keeps test processes that run at the same time apart, and the counter separates
  // holds within one.
  return std::filesystem::temp_directory_path() /
         ("qv-held-" + std::to_string(::getpid()) + "-" + std::to_string(++made));
}

RunResult RunKilledAtFirstSync(RunSpec run) {
  const std::filesystem::path hold = HoldFile();
  run.environment.emplace_back("QV_HOLD_AT_SYNC", hold.string());
  // The program announces its first sync by creating this file, and RunProgram kills it on seeing
  // the same path. The killed run cannot clean up, so the file is removed here.
  run.kill_when_there = hold.string();
  const RunResult result = RunProgram(run);
  std::error_code ignored;
  std::filesystem::remove(hold, ignored);
  return result;
}

// The other run goes from start to end while the first is held; result 0 is the held run, 1 the
// other.
std::vector<RunResult> RunWhileHeld(RunSpec held, const RunSpec& other) {
  const std::filesystem::path hold = HoldFile();
  held.environment.emplace_back("QV_HOLD_AT_SYNC", hold.string());
  std::vector<RunResult> results(2);
  // A run that ends without reaching a sync never creates the file, and this flag stops the wait
  // for it.
  std::atomic<bool> ended{false};
  std::thread first([&] {
    results[0] = RunProgram(held);
    ended = true;
  });
  while (!ended && !std::filesystem::exists(hold)) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  results[1] = RunProgram(other);
  std::error_code ignored;
  // Removing the file releases the held run, so it has to come before the join.
  std::filesystem::remove(hold, ignored);
  first.join();
  return results;
}

// Tracing may be there and still be refused (a container without ptrace).
bool CanDelaySystemCalls() { return ::access(kTracer, X_OK) == 0 && TracingWorks(); }

RunSpec DelayedAt(RunSpec run, const std::string& system_call, int nth, int delay_ms, Delay when) {
  const std::string delay = when == Delay::kBefore ? ":delay_enter=" : ":delay_exit=";
  // strace takes the delay in microseconds: 50 ms becomes 50000.
  std::vector<std::string> arguments{"-f", "-o", "/dev/null", "-e", "trace=" + system_call, "-e",
                                     "inject=" + system_call + delay + std::to_string(delay_ms * 1000) +
                                         ":when=" + std::to_string(nth),
                                     run.program};
  arguments.insert(arguments.end(), run.arguments.begin(), run.arguments.end());
  run.program = kTracer;
  run.arguments = std::move(arguments);
  // The leak checker cannot work under a tracer: a sanitized build ends the
  // traced run with its own failure instead of the program's result.
  const char* sanitizer = std::getenv("ASAN_OPTIONS");
  // Options already set in the environment are kept, with the leak setting added after them.
  run.environment.emplace_back("ASAN_OPTIONS", std::string(sanitizer != nullptr ? sanitizer : "") + ":detect_leaks=0");
  return run;
}

}  // namespace pc::testing

/*
 * Ends a failing run: the registered cleanup goes first, then the message, then the exit. Warn and
 * Note only print and return.
 */
#include "spelling/run_failure.h"

#include <cstdio>
#include <cstdlib>

#include "pc/error_reason.h"
#include "pc/files.h"

namespace dictionary_tool {
namespace {

std::function<void()> failure_cleanup;

}  // namespace

void SetFailureCleanup(std::function<void()> cleanup) { failure_cleanup = std::move(cleanup); }

std::string Reason(int code) {
  if (code == 0) return "unknown error";
  return pc::ErrorReason(code);
}

void Warn(const std::string& message) {
  std::fflush(stdout);
  std::fprintf(stderr, "qvdict: warning: %s\n", message.c_str());
}

void Fail(const std::string& message) {
  if (failure_cleanup) {
    // Emptied before the call, so a cleanup that itself ends in Fail does not start over.
    const std::function<void()> cleanup = std::move(failure_cleanup);
    failure_cleanup = nullptr;
    cleanup();
  }
  // Output printed so far goes out before the message, which keeps their order where both streams
  // share one target.
  std::fflush(stdout);
  std::fprintf(stderr, "qvdict: %s\n", message.c_str());
  std::exit(kExitError);
}

void FailOnFile(const std::string& name, int code) {
  Fail(code == 0 ? name + ": " + Reason(code) : pc::FailureText(name, code));
}

void FailSilently() {
  if (failure_cleanup) {
    const std::function<void()> cleanup = std::move(failure_cleanup);
    failure_cleanup = nullptr;
    cleanup();
  }
  std::exit(kExitError);
}

void Note(const std::string& message) { std::fprintf(stderr, "qvdict: %s\n", message.c_str()); }

}  // namespace dictionary_tool

/*
 * Ends a failed run. The overloads that take an error or a file turn it into a message and end in
 * Fail(message), which runs the registered cleanup, writes the message and exits; FailSilently
 * does the same without a message. The cleanup sits in one slot for the whole process, so
 * registering another replaces the one before.
 */
#include "qvdict/run_failure.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "pc/error_reason.h"
#include "pc/files.h"
#include "spelling/error_text.h"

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
    // The slot is emptied before the call: a cleanup that itself fails comes back here, finds
    // nothing to run and exits instead of recursing. The explicit nullptr is needed because a
    // moved-from function may still hold its target.
    const std::function<void()> cleanup = std::move(failure_cleanup);
    failure_cleanup = nullptr;
    cleanup();
  }
  std::fflush(stdout);
  std::fprintf(stderr, "qvdict: %s\n", message.c_str());
  // exit does not unwind the stack, so destructors of the callers' locals do not run; what must
  // happen before the end belongs in the cleanup.
  std::exit(kExitError);
}

void FailOnFile(const std::string& name, int code) {
  Fail(code == 0 ? name + ": " + Reason(code) : pc::FailureText(name, code));
}

void Fail(const dictionary::EngineError& error) {
  using Kind = dictionary::EngineError::Kind;
  if (error.kind == Kind::kRead) FailOnFile(error.file, error.code);
  if (error.kind == Kind::kWrite) FailOnFile(error.file, error.code == 0 ? EIO : error.code);
  Fail(ErrorText(error));
}

void FailOnError(const std::optional<dictionary::EngineError>& error) {
  if (error) Fail(*error);
}

void FailDamaged(const std::string& name, const dictionary::DictDamage& damage) {
  Fail(dictionary::EngineError::Damage(name, damage));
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

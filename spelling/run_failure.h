// How a run of qvdict ends when it fails: the message on standard error, with
// the file and the reason, and exit code 2.
#pragma once
#include <functional>
#include <string>

namespace dictionary_tool {

inline constexpr int kExitError = 2;

// "qvdict: " and the message on standard error, then the end with exit code
// 2; what the run asked to be cleared away at a failure (see
// SetFailureCleanup) goes first.
[[noreturn]] void Fail(const std::string& message);
// "NAME: reason", the reason the operating system's text for the error number;
// where the failure was a folder's the name needed, that folder named too.
[[noreturn]] void FailOnFile(const std::string& name, int code);
// The same end without a message, where the protocol has no place for one
// (an editor reads both streams as one).
[[noreturn]] void FailSilently();
std::string Reason(int code);
// "qvdict: warning: " and the message on standard error; the run goes on.
void Warn(const std::string& message);
// "qvdict: " and the message on standard error; the run goes on.
void Note(const std::string& message);

// Called once when the run fails (nullptr: nothing to do).
void SetFailureCleanup(std::function<void()> cleanup);

}  // namespace dictionary_tool

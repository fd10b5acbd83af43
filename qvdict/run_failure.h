// How a run of qvdict ends when it fails: the message on standard error, with
// the file and the reason, and exit code 2.
#pragma once
#include <functional>
#include <optional>
#include <string>

#include "dictionary/engine_error.h"
#include "dictionary/main_dict_decoder.h"

namespace dictionary_tool {

inline constexpr int kExitError = 2;

// "qvdict: " and the message on standard error, then the end with exit code
// 2; what the run asked to be cleared away at a failure (see
// SetFailureCleanup) goes first.
[[noreturn]] void Fail(const std::string& message);
// "NAME: reason", the reason the operating system's text for the error number;
// where the failure was a folder's the name needed, that folder named too.
[[noreturn]] void FailOnFile(const std::string& name, int code);
// What the engine handed back, in the words of ErrorText; a failed read or
// write as FailOnFile tells it (a write without a reason as EIO).
[[noreturn]] void Fail(const dictionary::EngineError& error);
// The same when there is an error; else nothing happens.
void FailOnError(const std::optional<dictionary::EngineError>& error);
// "NAME: not a main dictionary" or "NAME: damaged at offset N: what".
[[noreturn]] void FailDamaged(const std::string& name, const dictionary::DictDamage& damage);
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

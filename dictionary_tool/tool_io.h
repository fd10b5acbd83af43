// How qvdict meets its files and its user: whole files read into memory,
// standard output checked to its end, failures told on standard error with
// the file and the reason, and the end with exit code 2.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace pc {
class File;
}

namespace dictionary_tool {

inline constexpr int kExitError = 2;

// "qvdict: " and the message on standard error, then the end with exit code
// 2; what the run asked to be cleared away at a failure (see
// SetFailureCleanup) goes first.
[[noreturn]] void Fail(const std::string& message);
// "NAME: reason", the reason the operating system's text for the error number.
[[noreturn]] void FailOnFile(const std::string& name, int code);
std::string Reason(int code);
// "qvdict: warning: " and the message on standard error; the run goes on.
void Warn(const std::string& message);

// Called once when the run fails (nullptr: nothing to do).
void SetFailureCleanup(std::function<void()> cleanup);

// The whole file ("-" is standard input); 0 or the error number (EFBIG for
// more than the limit: a device that never ends is no word list).
int ReadWholeFile(const std::string& name, std::string& bytes, std::uint64_t limit = std::uint64_t{1} << 30);
// As many bytes as the file's size says: a device gives none. By name, a
// file with more than one link is read under a shared lock.
int ReadFileOfItsSize(const std::string& name, std::string& bytes);
// The same from the start of a file already open.
int ReadFileOfItsSize(pc::File& file, std::string& bytes);

// "qvdict: " and the message on standard error; the run goes on.
void Note(const std::string& message);

// Text to standard output.
void Out(std::string_view text);
// Standard output written to its end, or the failure told (a full disk).
void FinishOutput();

}  // namespace dictionary_tool

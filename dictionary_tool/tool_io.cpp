/*
 * Reads files into memory, writes the tool's messages and ends the run on failure. Out does not
 * check its writes: an error stays marked on stdout until FinishOutput or FinishOutputOfAChange
 * asks OutputFailure, so one of them has to follow the last Out. Fail runs the stored cleanup
 * before it tells the message and exits.
 */
#include "dictionary_tool/tool_io.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "dictionary_tool/run_locks.h"
#include "pc/error_reason.h"
#include "pc/files.h"
#include "pc/process.h"

namespace dictionary_tool {
namespace {

std::function<void()> failure_cleanup;
bool output_closed = false;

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
    // Taken out before the call, so that a cleanup which itself ends in Fail is not started again.
    const std::function<void()> cleanup = std::move(failure_cleanup);
    failure_cleanup = nullptr;
    cleanup();
  }
  std::fflush(stdout);
  std::fprintf(stderr, "qvdict: %s\n", message.c_str());
  std::exit(kExitError);
}

void FailOnFile(const std::string& name, int code) { Fail(name + ": " + Reason(code)); }

int ReadWholeFile(const std::string& name, std::string& bytes, std::uint64_t limit) {
  pc::File file;
  if (const int code = file.Open(name == "-" ? "/dev/stdin" : name, pc::OpenMode::kRead); code != 0) return code;
  bytes.clear();
  // A file that tells its size is taken in one allocation, not grown into:
  // growing a large list touches several times its size in memory.
  if (const std::int64_t size = file.Size(); size > 0 && static_cast<std::uint64_t>(size) <= limit)
    bytes.resize(static_cast<std::size_t>(size) + (std::size_t{1} << 16) + 1);
  std::size_t used = 0;
  for (;;) {
    // Tested after each read, so a file of exactly limit bytes still passes.
    if (used > limit) return EFBIG;
    // Each read gets room for at least 64 KiB. A known size of 1000 makes a buffer of 66537 bytes;
    // 65537 are left after the content, so the read that meets the end needs no growth. Without a
    // size it starts at 1 MiB and doubles.
    if (bytes.size() - used < std::size_t{1} << 16) bytes.resize(std::max<std::size_t>(bytes.size() * 2, 1 << 20));
    const std::size_t got = file.Read(bytes.data() + used, bytes.size() - used);
    used += got;
    if (file.Error() != 0) return file.Error();
    if (got == 0) break;
  }
  bytes.resize(used);
  return file.Close();
}

int ReadFileOfItsSize(const std::string& name, std::string& bytes) {
  pc::File file;
  if (const int code = file.Open(name, pc::OpenMode::kRead); code != 0) return code;
  LockForReading(file, name);
  if (const int code = ReadFileOfItsSize(file, bytes); code != 0) return code;
  return file.Close();
}

int ReadFileOfItsSize(pc::File& file, std::string& bytes) {
  const std::int64_t size = file.Size();
  if (size < 0) return file.Error();
  if (const int code = file.Seek(0); code != 0) return code;
  bytes.assign(static_cast<std::size_t>(size), '\0');
  // If the read gives fewer bytes than the size promised, the string is shortened and keeps no
  // zeros as filling.
  bytes.resize(file.Read(bytes.data(), bytes.size()));
  return file.Error();
}

void Note(const std::string& message) { std::fprintf(stderr, "qvdict: %s\n", message.c_str()); }

void Out(std::string_view text) { std::fwrite(text.data(), 1, text.size(), stdout); }

void GuardStandardStreams() {
  if ((pc::HoldClosedStandardStreams() & 2u) != 0) output_closed = true;
}

// 0, or the error that kept standard output from getting its text.
int OutputFailure() {
  // Cleared so that no stale number is told: if an earlier write marked the stream bad and the
  // flush now leaves errno at 0, EIO is given.
  errno = 0;
  if (output_closed) return EBADF;
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) return errno != 0 ? errno : EIO;
  return 0;
}

void FinishOutput() {
  if (const int code = OutputFailure(); code != 0) {
    std::fprintf(stderr, "qvdict: standard output: %s\n", Reason(code).c_str());
    std::exit(kExitError);
  }
}

// Unlike FinishOutput this returns after a failure and leaves the exit code to the caller.
void FinishOutputOfAChange() {
  if (const int code = OutputFailure(); code != 0)
    std::fprintf(stderr, "qvdict: warning: standard output: %s; the dictionary was changed all the same\n",
                 Reason(code).c_str());
}

}  // namespace dictionary_tool

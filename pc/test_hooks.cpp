/*
 * Each setting is looked up in the environment again at every call, with nothing cached. The
 * numeric ones share one strict parser, which gives nullopt both for an unset variable and for a
 * malformed one. Only the hold at a sync acts by itself and keeps state between calls.
 */
#include "pc/test_hooks.h"

#include <fcntl.h>
#include <time.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

namespace pc::test_hooks {
namespace {

std::optional<std::uint64_t> Number(const char* variable) {
  const char* text = std::getenv(variable);
  // strtoull would skip leading blanks and take a sign, turning "-1" into a huge value, so the
  // first character must already be a digit. The check of end below refuses "12x".
  if (text == nullptr || *text < '0' || *text > '9') return std::nullopt;
  char* end = nullptr;
  const unsigned long long value = std::strtoull(text, &end, 10);
  if (end == nullptr || *end != '\0') return std::nullopt;
  return value;
}

}  // namespace

std::optional<std::uint64_t> KillAtFileStep() { return Number("QV_KILL_AT_FILE_STEP"); }
std::optional<std::uint64_t> DiskFullAfter() { return Number("QV_DISK_FULL_AFTER"); }
std::optional<std::uint64_t> LockWaitMilliseconds() { return Number("QV_LOCK_WAIT_MS"); }

bool LocksRefused() {
  const char* text = std::getenv("QV_LOCK_REFUSED");
  return text != nullptr && std::strcmp(text, "1") == 0;
}

std::optional<std::uint64_t> PipeWriterWaitMilliseconds() { return Number("QV_PIPE_WAIT_MS"); }
std::optional<std::uint64_t> MemoryBudget() { return Number("QV_MEMORY_BUDGET"); }
std::optional<std::uint64_t> HeadlessRows() { return Number("QV_ROWS"); }
bool PlainPaths() { return std::getenv("QVDICT_PLAIN_PATHS") != nullptr; }
std::optional<std::uint64_t> WorkerThreads() { return Number("QVDICT_THREADS"); }

std::optional<std::string> LookUpFault() {
  const char* text = std::getenv("QV_LOOKUP_FAULT");
  if (text == nullptr) return std::nullopt;
  return std::string(text);
}

void HoldAtFirstSync() {
  // The flag is set before the variable is read, so a first call that finds no path uses up the
  // hold too.
  static bool held = false;
  if (held) return;
  held = true;
  const char* path = std::getenv("QV_HOLD_AT_SYNC");
  if (path == nullptr || *path == '\0') return;
  const int fd = ::open(path, O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) return;
  ::close(fd);
  // A test that never lets go does not hang the program.
  for (int step = 0; step < 12000 && ::access(path, F_OK) == 0; ++step) {
    // 12000 steps of 5 ms make the limit of 60 seconds.
    timespec pause{0, 5000000};
    ::nanosleep(&pause, nullptr);
  }
}

}  // namespace pc::test_hooks

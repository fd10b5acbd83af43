/*
 * Tries a lock through the caller's function and, while another holder has it, tries again at
 * growing intervals until a deadline. Any result but EWOULDBLOCK ends the wait at once.
 */
#include "pc/lock_wait.h"

#include <time.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>

#include "pc/test_hooks.h"

namespace pc {
namespace {

// Monotonic, so that setting the system's clock neither shortens nor stretches a wait.
std::int64_t NowMilliseconds() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<std::int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

void SleepMilliseconds(std::int64_t ms) {
  timespec pause{static_cast<time_t>(ms / 1000), static_cast<long>(ms % 1000) * 1000000};
  // nanosleep writes the time still to go back into pause, so a sleep cut by a signal goes on for
  // the rest only.
  while (nanosleep(&pause, &pause) != 0 && errno == EINTR) {
  }
}

std::int64_t WaitMilliseconds() {
  return static_cast<std::int64_t>(test_hooks::LockWaitMilliseconds().value_or(std::uint64_t{kLockWaitSeconds} * 1000));
}

bool AllRefused() {
  return test_hooks::LocksRefused();
}

}  // namespace

LockOutcome WaitForLock(const std::function<int()>& try_lock, const LockWaitNotice& notice, int* refused_code) {
  const auto refused = [refused_code](int code) {
    if (refused_code != nullptr) *refused_code = code;
    return LockOutcome::kRefused;
  };
  if (AllRefused()) return refused(ENOLCK);
  int code = try_lock();
  if (code == 0) return LockOutcome::kTaken;
  if (code != EWOULDBLOCK) return refused(code);
  if (notice) notice();
  const std::int64_t deadline = NowMilliseconds() + WaitMilliseconds();
  // Short steps at first: most holders are done within moments.
  std::int64_t step = 2;
  for (;;) {
    const std::int64_t left = deadline - NowMilliseconds();
    if (left <= 0) return LockOutcome::kHeld;
    // Sleeps run 2, 4, 8, 16, 32, then 50 ms; the last is cut to the time left, so one more try
    // follows it before kHeld.
    SleepMilliseconds(std::min(step, left));
    step = std::min<std::int64_t>(step * 2, 50);
    code = try_lock();
    if (code == 0) return LockOutcome::kTaken;
    if (code != EWOULDBLOCK) return refused(code);
  }
}

}  // namespace pc

// Waiting for a lock another run holds. Locks are flock locks: they belong to
// the open file, so a run that ends, however it ends (a kill included),
// leaves none behind and never blocks the next one.
//
// For tests of the real programs:
//   QV_LOCK_WAIT_MS=N   wait N milliseconds instead of kLockWaitSeconds
//   QV_LOCK_REFUSED=1   every lock refused, as a file system without flock
//                       refuses it
#pragma once
#include <functional>
#include <string>

namespace pc {

inline constexpr int kLockWaitSeconds = 10;

enum class LockOutcome {
  kTaken,
  kHeld,     // another run still held it when the wait ended
  kRefused,  // the file system does not lock (or the file cannot be locked): go on without
};

// Called once, when the lock is found held, before the wait begins.
using LockWaitNotice = std::function<void()>;

// try_lock: one attempt that does not wait; 0, EWOULDBLOCK while another holds
// the lock, or the refusal's error number. refused_code gets that number.
LockOutcome WaitForLock(const std::function<int()>& try_lock, const LockWaitNotice& notice, int* refused_code = nullptr);

}  // namespace pc

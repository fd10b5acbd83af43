/*
 * Tries a flock without blocking and reports the result as an error number. LockFile hands that
 * single try to WaitForLock as a callback, so the waiting and the notice are handled there.
 */
#include "pc/file_lock.h"

#include <sys/file.h>

#include <cerrno>

namespace pc {

int TryFlock(int fd, bool exclusive) {
  int result;
  do {
    result = ::flock(fd, (exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB);
  } while (result != 0 && errno == EINTR);
  return result == 0 ? 0 : errno;
}

int File::TryLock(bool exclusive) {
  if (fd_ < 0) return error_ = EBADF;
  return error_ = TryFlock(fd_, exclusive);
}

LockOutcome LockFile(File& file, LockKind kind, const LockWaitNotice& notice, int* refused_code) {
  return WaitForLock([&file, kind] { return file.TryLock(kind == LockKind::kExclusive); }, notice, refused_code);
}

}  // namespace pc

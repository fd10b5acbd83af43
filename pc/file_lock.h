// A lock on a file itself, held through the descriptor it is read by, so
// that a rewrite in place and a read of the same file take turns even when
// they reach it through hard links in different folders.
#pragma once
#include "pc/files.h"
#include "pc/lock_wait.h"

namespace pc {

enum class LockKind { kShared, kExclusive };

// Waits as WaitForLock says. A second open of the same file in the same
// process is another holder: take each lock once and read through it.
LockOutcome LockFile(File& file, LockKind kind, const LockWaitNotice& notice, int* refused_code = nullptr);

// One try at a flock on an open descriptor (a file's or a folder's): 0, or
// the error (EWOULDBLOCK while another holds it).
int TryFlock(int fd, bool exclusive);

}  // namespace pc

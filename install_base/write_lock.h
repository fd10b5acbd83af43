// One installer run writes at a time. A run takes its turn only when it is
// about to write (the layout on W, a load, an extract), never while the user
// edits: it locks the folder of the executable and the current folder, where
// the help and configuration files stand, and holds them to its end. Then,
// before its first byte is written, the executable must still be as the run
// read it; else another run changed it meanwhile and the run ends with a
// fatal error, nothing written.
#pragma once

namespace installer {

// Called before every write; only the first call of a run does anything.
void LockForWriting();

// Back to the start state (tests).
void ResetWriteLock();

}  // namespace installer

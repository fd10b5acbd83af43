// The settings that tests and scripts give the programs through the
// environment, all read here (the README lists them). Each is read when
// asked for; a caller that needs it often keeps what it got.
//   QV_KILL_AT_FILE_STEP=N   killed just before the Nth step that changes a
//                            name or rewrites a file in place
//   QV_DISK_FULL_AFTER=N     writes fail with ENOSPC after N bytes of new space
//   QV_LOCK_WAIT_MS=N        how long a run waits for a lock another run holds
//   QV_LOCK_REFUSED=1        every lock is refused, as on a file system
//                            without locks
//   QV_PIPE_WAIT_MS=N        how long an open of a named pipe waits for its
//                            writer
//   QV_MEMORY_BUDGET=N       the bytes the programs' own allocations may take
//   QV_ROWS=N                the rows of a headless screen (43 or 50)
//   QV_HOLD_AT_SYNC=PATH     at its first sync of a file or folder the
//                            program makes the file PATH and waits until it
//                            is gone (at most a minute): another run meets
//                            it at a known point
//   QV_LOOKUP_FAULT=KIND:N:CODE[:PATH]
//                            the Nth stat, lstat or folder listing (KIND
//                            stat, lstat or list; N 0: every one) of PATH, or
//                            of any name, fails with the error number CODE
//   QVDICT_PLAIN_PATHS       (set at all) qvdict takes its general path
//                            wherever it has a faster one
//   QVDICT_THREADS=N         the worker threads a work is shared among, as
//                            on a machine of N cores
// A number is plain decimal digits; anything else counts as not set.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace pc::test_hooks {

std::optional<std::uint64_t> KillAtFileStep();
std::optional<std::uint64_t> DiskFullAfter();
std::optional<std::uint64_t> LockWaitMilliseconds();
bool LocksRefused();
std::optional<std::uint64_t> PipeWriterWaitMilliseconds();
std::optional<std::uint64_t> MemoryBudget();
std::optional<std::uint64_t> HeadlessRows();
bool PlainPaths();
std::optional<std::uint64_t> WorkerThreads();
// QV_LOOKUP_FAULT's text as it is (file_faults.cpp reads it).
std::optional<std::string> LookUpFault();
// Called before each sync; holds the program at the first, as asked.
void HoldAtFirstSync();

}  // namespace pc::test_hooks

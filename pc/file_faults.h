// Faults of the file layer on request, for tests of the real programs:
//   QV_KILL_AT_FILE_STEP=N   the process is killed (SIGKILL) just before its
//                            Nth step that changes a name or rewrites a file in
//                            place: delete, rename, link, in-place rewrite
//   QV_DISK_FULL_AFTER=N     writes fail with ENOSPC once the process has
//                            written N bytes of new space through File (the
//                            rest of a write that crosses the limit is not
//                            written); bytes written over a file's own bytes
//                            take no new space, and a reservation of room
//                            (File::Reserve) takes it all at once or fails
// Unset or not a plain number: no fault. The variables are read once.
#pragma once
#include <cstddef>

namespace pc::faults {

// Called by the file layer before each such step; does not return at the
// step the environment names.
void FileStep();

// Whether a full disk was asked for: only then is a write's new space worked out.
bool DiskFullOnRequest();

// How many of count bytes of new space may still be written; counts them as
// written.
std::size_t WriteAllowance(std::size_t count);

}  // namespace pc::faults

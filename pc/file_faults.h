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
//   QV_LOOKUP_FAULT=KIND:N:CODE[:PATH]
//                            the Nth look-up of a name of that kind (stat,
//                            lstat, or list: a folder opened and read for
//                            its names) fails with error number CODE; N 0:
//                            every one of them; with PATH only the look-ups
//                            of that path (as the file layer spells it on
//                            disk) count
// Unset or not a plain number: no fault. The variables are read once.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace pc::faults {

// Called by the file layer before each such step; does not return at the
// step the environment names.
void FileStep();

// Whether a full disk was asked for: only then is a write's new space worked out.
bool DiskFullOnRequest();

// How many of count bytes of new space may still be written; counts them as
// written.
std::size_t WriteAllowance(std::size_t count);

enum class LookUp { kStat, kLstat, kList };
// Called by the file layer before each look-up of a name: 0, or the error
// number it is to fail with.
int LookUpFault(LookUp kind, std::string_view path);
// For tests inside the process: from now on the nth look-up of the kind
// (0: every one) fails with code, of the path alone where one is given;
// code 0 ends the fault.
void FailLookUp(LookUp kind, std::uint64_t nth, int code, std::string_view path = {});

}  // namespace pc::faults

// How a run keeps out of another run's way on one file. A reader needs no
// lock, as a rename gives it the old file or the new one whole, save for a
// file with more than one link, which a writer rewrites in place. A lock
// another run holds is waited for (saying so on standard error); after the
// wait the run ends with exit code 2 before it has touched anything.
#pragma once
#include <string>

#include "pc/file_lock.h"
#include "pc/files.h"

namespace dictionary_tool {

// "; waiting up to N seconds", told while a lock is waited for.
const std::string& LockWaitText();
// One warning a run, however many locks it could not take.
void WarnUnlocked(const std::string& what);
// The lock of `kind` on the file, or the end of the run when another run
// (`holder` says what it does) keeps it past the wait.
void LockFileOrEnd(pc::File& file, const std::string& dict, pc::LockKind kind, const std::string& holder);
// A shared lock when the file has more than one link.
void LockForReading(pc::File& file, const std::string& dict);

}  // namespace dictionary_tool

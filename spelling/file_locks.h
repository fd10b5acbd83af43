// How a run keeps out of another run's way on one file. A reader needs no
// lock, as a rename gives it the old file or the new one whole, save for a
// file with more than one link, which a writer rewrites in place. A lock
// another run holds is waited for (saying so on standard error); after the
// wait the caller gets the error, before it has touched anything.
#pragma once
#include <optional>
#include <string>

#include "dictionary/engine_error.h"
#include "pc/file_lock.h"
#include "pc/files.h"

namespace dictionary_tool {

// What a run has told of its locks: a lock the file system refuses is told
// once a run, however many it could not take.
struct LockNotices {
  bool unlocked_told = false;
};

// "; waiting up to N seconds", told while a lock is waited for.
const std::string& LockWaitText();
// The warning that `what` cannot be locked, unless the run gave it before.
void WarnUnlocked(const std::string& what, LockNotices& notices);
// The lock of `kind` on the file; kInUse when another run (`holder` says
// what it does) keeps it past the wait.
std::optional<dictionary::EngineError> LockFileOrRefuse(pc::File& file, const std::string& dict, pc::LockKind kind,
                                                        const std::string& holder, LockNotices& notices);
// A shared lock when the file has more than one link.
std::optional<dictionary::EngineError> LockForReading(pc::File& file, const std::string& dict, LockNotices& notices);

}  // namespace dictionary_tool

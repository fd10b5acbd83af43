/*
 * Takes the run's locks and settles what a refusal means: a folder or file that another run holds
 * ends this one with a message. The notices passed along all go to one object.
 */
#include "qvdict/run_locks.h"

#include <cstdio>

#include "qvdict/tool_io.h"

namespace dictionary_tool {

void LockFolderOf(const std::string& dict, pc::FolderLocks& locks) { LockFolder(dict, pc::FolderOfFile(dict), locks); }

void LockFolder(const std::string& dict, const std::string& folder, pc::FolderLocks& locks) {
  const std::string busy = "another run is changing files in " + folder;
  const pc::LockOutcome outcome = locks.Take({folder}, [&](const std::string&) {
    std::fprintf(stderr, "qvdict: %s: %s%s\n", dict.c_str(), busy.c_str(), LockWaitText().c_str());
  });
  if (outcome == pc::LockOutcome::kHeld) Fail(dict + ": " + busy);
  // A folder that could not be locked at all is only warned about, and the run goes on without
  // that lock.
  if (!locks.Unlocked().empty()) WarnUnlocked(locks.Unlocked().front(), RunLockNotices());
}

void LockForChange(pc::File& file, const std::string& dict) {
  FailOnError(LockFileOrRefuse(file, dict, pc::LockKind::kExclusive, "another run is using it", RunLockNotices()));
}

void LockForReadingOrEnd(pc::File& file, const std::string& dict) {
  FailOnError(LockForReading(file, dict, RunLockNotices()));
}

LockNotices& RunLockNotices() {
  // Made at the first call and kept to the end of the process, so each caller gets the same
  // notices.
  static LockNotices notices;
  return notices;
}

}  // namespace dictionary_tool

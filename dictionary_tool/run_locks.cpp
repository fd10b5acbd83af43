/*
 * Takes the locks of a run and settles what each outcome means. A lock that is granted lets the
 * run go on, one that is refused lets it go on after a warning, and one still held by another run
 * after the wait ends in Fail. The file locks share LockFileOrEnd, while the folder lock goes
 * through the caller's FolderLocks.
 */
#include "dictionary_tool/run_locks.h"

#include <cstdio>

#include "dictionary_tool/tool_io.h"
#include "pc/file_lock.h"

namespace dictionary_tool {
namespace {

const std::string kWaitText = "; waiting up to " + std::to_string(pc::kLockWaitSeconds) + " seconds";

// One warning a run, however many locks it could not take.
void WarnUnlocked(const std::string& what) {
  // The flag is static and so shared by folder and file locks: a refused folder lock silences the
  // warning for the file that follows.
  static bool warned = false;
  if (warned) return;
  warned = true;
  Warn(what + ": cannot be locked here; going on without the lock");
}

void LockFileOrEnd(pc::File& file, const std::string& dict, pc::LockKind kind, const std::string& holder) {
  const pc::LockOutcome outcome =
      pc::LockFile(file, kind, [&] { std::fprintf(stderr, "qvdict: %s: %s%s\n", dict.c_str(), holder.c_str(), kWaitText.c_str()); });
  if (outcome == pc::LockOutcome::kHeld) Fail(dict + ": in use by another run");
  if (outcome == pc::LockOutcome::kRefused) WarnUnlocked(dict);
}

}  // namespace

void LockFolderOf(const std::string& dict, pc::FolderLocks& locks) {
  const std::string folder = pc::FolderOfFile(dict);
  const std::string busy = "another run is changing files in " + folder;
  const pc::LockOutcome outcome =
      locks.Take({folder}, [&](const std::string&) { std::fprintf(stderr, "qvdict: %s: %s%s\n", dict.c_str(), busy.c_str(), kWaitText.c_str()); });
  if (outcome == pc::LockOutcome::kHeld) Fail(dict + ": " + busy);
  if (!locks.Unlocked().empty()) WarnUnlocked(locks.Unlocked().front());
}

void LockForChange(pc::File& file, const std::string& dict) {
  LockFileOrEnd(file, dict, pc::LockKind::kExclusive, "another run is using it");
}

void LockForReading(pc::File& file, const std::string& dict) {
  // A link count of 1 returns here without a lock; with 2 the shared lock lets other readers in
  // but keeps out a writer's exclusive one.
  if (pc::FactsOf(file.Name()).links <= 1) return;
  LockFileOrEnd(file, dict, pc::LockKind::kShared, "another run is rewriting it");
}

}  // namespace dictionary_tool

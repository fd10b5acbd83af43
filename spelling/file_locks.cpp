/*
 * Takes locks on dictionary files and tells the user on standard error of waits and refusals.
 * LockForReading decides whether a lock is needed at all and leaves the taking to
 * LockFileOrRefuse, which turns the outcome into an error, a warning or nothing. The warning comes
 * once only if a run passes the same LockNotices to each call.
 */
#include "spelling/file_locks.h"

#include <cstdio>

namespace dictionary_tool {

const std::string& LockWaitText() {
  static const std::string text = "; waiting up to " + std::to_string(pc::kLockWaitSeconds) + " seconds";
  return text;
}

void WarnUnlocked(const std::string& what, LockNotices& notices) {
  if (notices.unlocked_told) return;
  notices.unlocked_told = true;
  // Sends buffered output ahead of the warning, so the two keep their order on a shared terminal.
  std::fflush(stdout);
  std::fprintf(stderr, "qvdict: warning: %s: cannot be locked here; going on without the lock\n", what.c_str());
}

std::optional<dictionary::EngineError> LockFileOrRefuse(pc::File& file, const std::string& dict, pc::LockKind kind,
                                                        const std::string& holder, LockNotices& notices) {
  const pc::LockOutcome outcome = pc::LockFile(
      file, kind, [&] { std::fprintf(stderr, "qvdict: %s: %s%s\n", dict.c_str(), holder.c_str(), LockWaitText().c_str()); });
  if (outcome == pc::LockOutcome::kHeld) {
    dictionary::EngineError e;
    e.kind = dictionary::EngineError::Kind::kInUse;
    e.file = dict;
    return e;
  }
  // A refusal is no error, so an empty result does not prove that a lock is held.
  if (outcome == pc::LockOutcome::kRefused) WarnUnlocked(dict, notices);
  return std::nullopt;
}

std::optional<dictionary::EngineError> LockForReading(pc::File& file, const std::string& dict, LockNotices& notices) {
  // A file that cannot be looked up is locked as a linked one would be.
  pc::FileFacts facts;
  if (pc::FactsOf(file.Name(), facts) == 0 && facts.links <= 1) return std::nullopt;
  return LockFileOrRefuse(file, dict, pc::LockKind::kShared, "another run is rewriting it", notices);
}

}  // namespace dictionary_tool

#include "spelling/file_locks.h"

#include <cstdio>

#include "spelling/run_failure.h"

namespace dictionary_tool {

const std::string& LockWaitText() {
  static const std::string text = "; waiting up to " + std::to_string(pc::kLockWaitSeconds) + " seconds";
  return text;
}

void WarnUnlocked(const std::string& what) {
  static bool warned = false;
  if (warned) return;
  warned = true;
  Warn(what + ": cannot be locked here; going on without the lock");
}

void LockFileOrEnd(pc::File& file, const std::string& dict, pc::LockKind kind, const std::string& holder) {
  const pc::LockOutcome outcome = pc::LockFile(
      file, kind, [&] { std::fprintf(stderr, "qvdict: %s: %s%s\n", dict.c_str(), holder.c_str(), LockWaitText().c_str()); });
  if (outcome == pc::LockOutcome::kHeld) Fail(dict + ": in use by another run");
  if (outcome == pc::LockOutcome::kRefused) WarnUnlocked(dict);
}

void LockForReading(pc::File& file, const std::string& dict) {
  // A file that cannot be looked up is locked as a linked one would be.
  pc::FileFacts facts;
  if (pc::FactsOf(file.Name(), facts) == 0 && facts.links <= 1) return;
  LockFileOrEnd(file, dict, pc::LockKind::kShared, "another run is rewriting it");
}

}  // namespace dictionary_tool

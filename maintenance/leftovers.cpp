/*
 * Deletes the run's work files, sorted list and target temporaries, once per arming. Work files
 * and the list go only after a check of their kind and a comparison with the source and change
 * file; the temporaries are left to the replacement object.
 */
#include "maintenance/leftovers.h"

#include <string>

#include "dictionary/complete_name.h"
#include "maintenance/run_state.h"
#include "maintenance/work_files.h"
#include "pc/files.h"

namespace maintenance {
namespace {

bool armed = false;
bool keep_new_dictionary = false;

bool UsersFile(const std::string& name) {
  const RunState& run = Run();
  for (const std::string& own : {run.source_name, run.change_name}) {
    bool same = false;
    // A name that cannot be looked up may be the user's: it stays.
    if (dictionary::CompleteName(name) == own || pc::SameFile(name, own, same) != 0 || same) return true;
  }
  return false;
}

void RemoveOwn(const std::string& name) {
  pc::EntryKind kind = pc::EntryKind::kNothing;
  // A name whose kind cannot be told is left alone.
  if (pc::KindOf(name, kind) != 0) return;
  if (kind != pc::EntryKind::kFile && kind != pc::EntryKind::kLink) return;
  if (UsersFile(name)) return;
  pc::RemoveOwnFile(name);
}

}  // namespace

void ArmLeftoverRemoval() {
  armed = true;
  keep_new_dictionary = false;
}

void KeepNewDictionary() { keep_new_dictionary = true; }

void RemoveLeftovers() {
  if (!armed) return;
  // Cleared before the work starts, so a further call does nothing until the removal is armed
  // again.
  armed = false;
  ResetWorkFiles();  // closes what is still open
  for (int i = 0; i < kWorkFileCount; ++i) RemoveOwn(WorkFileName(i));
  RemoveOwn(kSortedListName);
  Run().replacement.RemoveLeftovers(keep_new_dictionary);
}

}  // namespace maintenance

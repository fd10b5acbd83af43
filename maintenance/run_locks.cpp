#include "maintenance/run_locks.h"

#include <cerrno>
#include <vector>

#include "dictionary/complete_name.h"
#include "maintenance/name_checks.h"
#include "maintenance/run_state.h"
#include "maintenance/work_files.h"
#include "pc/console.h"
#include "pc/error_reason.h"
#include "pc/folder_lock.h"
#include "pc/host.h"
#include "pc/kept_listing.h"
#include "screen/wait_hint.h"

namespace maintenance {
namespace {

constexpr int kMessageRow = 6;
constexpr int kWarningRow = 5;  // between the form and the run's own lines

pc::FolderLocks& TheFolderLocks() {
  static pc::FolderLocks locks;
  return locks;
}

// The message of a held lock, on the message row while the run waits.
void ShowWaiting(const std::string& name) {
  const int column = pc::console::WhereX(), row = pc::console::WhereY();
  WriteAt(1, kMessageRow, IoErrorOnFile(EWOULDBLOCK, name));
  screen::WriteWaitHint(pc::ErrorReason(EWOULDBLOCK) + " - waiting");
  pc::PresentNow();
  pc::console::GoTo(column, row);
}

// The message and its hint, which a long name sends to the next row.
void ClearWaiting() {
  const int column = pc::console::WhereX(), row = pc::console::WhereY();
  ClearRow(kMessageRow + 1);
  ClearRow(kMessageRow);
  pc::console::GoTo(column, row);
}

[[noreturn]] void EndHeld(const std::string& name) {
  ClearRow(kMessageRow + 1);
  ClearRow(kMessageRow);
  EndWithMessage(IoErrorOnFile(EWOULDBLOCK, name), true, EWOULDBLOCK);
}

void WarnUnlocked(const std::string& what) {
  static bool warned = false;
  if (warned) return;
  warned = true;
  const int column = pc::console::WhereX(), row = pc::console::WhereY();
  WriteAt(1, kWarningRow, what + " cannot be locked: used without the lock");
  pc::console::GoTo(column, row);
}

}  // namespace

void LockRunFolders() {
  const RunState& run = Run();
  // The folders found in one listing of each; under the lock the run lists
  // them afresh.
  const pc::ListingScope one_listing;
  const std::string replaced = SameName(run.target_name, run.source_name) ? run.source_name : run.target_name;
  const std::string target_folder = pc::FolderOfFile(replaced);
  const std::string current_folder = pc::FolderOfFile(kSortedListName);
  pc::FolderLocks& locks = TheFolderLocks();
  // The name the user knows: the dictionary, or the sorted list for the
  // current folder when that is another one.
  const auto name_of = [&](const std::string& folder) {
    bool same = false;
    return folder == target_folder || (pc::SameFile(folder, target_folder, same) == 0 && same)
               ? replaced
               : dictionary::CompleteName(kSortedListName);
  };
  bool waited = false;
  const pc::LockOutcome outcome = locks.Take({target_folder, current_folder}, [&](const std::string& folder) {
    waited = true;
    ShowWaiting(name_of(folder));
  });
  if (outcome == pc::LockOutcome::kHeld) EndHeld(name_of(locks.HeldFolder()));
  if (waited) ClearWaiting();
  if (!locks.Unlocked().empty()) WarnUnlocked(locks.Unlocked().front());
}

void LockDictionary(pc::File& file, const std::string& name, pc::LockKind kind) {
  // A file that cannot be looked up is locked as a linked one would be.
  pc::FileFacts facts;
  if (kind == pc::LockKind::kShared && pc::FactsOf(file.Name(), facts) == 0 && facts.links <= 1) return;
  bool waited = false;
  const pc::LockOutcome outcome = pc::LockFile(file, kind, [&] {
    waited = true;
    ShowWaiting(name);
  });
  if (outcome == pc::LockOutcome::kHeld) EndHeld(name);
  if (waited) ClearWaiting();
  if (outcome == pc::LockOutcome::kRefused) WarnUnlocked(name);
}

}  // namespace maintenance

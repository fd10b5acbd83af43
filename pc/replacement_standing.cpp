/*
 * Turns the step at which a replacement stopped into the places of both versions, from the
 * arguments alone and without looking at the disk.
 */
#include "pc/replacement_standing.h"

namespace pc {

ReplacementStanding StandingAfter(FileReplacement::Step failed, FileReplacement::Way way, bool keeps_backup) {
  using Failed = ReplacementStanding::Failed;
  using Place = ReplacementStanding::Place;
  using Step = FileReplacement::Step;
  const bool in_place = way == FileReplacement::Way::kRewriteInPlace;
  switch (failed) {
    case Step::kBackup:
      return {Failed::kKeepBackup, Place::kFile, Place::kTemporary, false};
    case Step::kReplace:
      // A rewrite that failed was undone from the pending backup.
      return {in_place ? Failed::kWriteIn : Failed::kRename, Place::kFile, Place::kTemporary, false};
    case Step::kRestore:
      return {Failed::kWriteIn, Place::kPendingBackup, Place::kTemporary, true};
    case Step::kUndo:
      // Only a rewrite in place leaves the file itself part-written here; after a rename the flag
      // stays false.
      return {Failed::kKeepBackup, Place::kPendingBackup, Place::kTemporary, in_place};
    case Step::kSyncFolder:
      return {Failed::kSyncFolder, keeps_backup ? Place::kBackup : Place::kNowhere, Place::kFile, false};
    case Step::kNone:
    case Step::kBegin:
    case Step::kSync:
      break;
  }
  // The defaults stand: kWrite, old version at kFile, new one kNowhere, so KeepsNewFile() is
  // false.
  return {};
}

}  // namespace pc

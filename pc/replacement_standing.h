// Where a failed FileReplacement::Commit leaves the two versions of the
// file: what each program tells its user, in its own words, and whether the
// new version is to stay under its temporary name because the message
// names it there.
#pragma once
#include "pc/file_replacement.h"

namespace pc {

struct ReplacementStanding {
  // The step that failed, as a user would name it.
  enum class Failed {
    kWrite,       // the new version's sync or close: nothing has changed
    kKeepBackup,  // the old version taking the backup's name
    kWriteIn,     // the new version written into the file itself
    kRename,      // the new version renamed over the file
    kSyncFolder,  // the folder's sync, both versions in their places
  };
  enum class Place {
    kFile,           // under the file's own name
    kTemporary,      // under NewFileName()
    kPendingBackup,  // whole under PendingBackupName() only: the next run puts it back
    kBackup,         // under BackupName()
    kNowhere,        // not kept (no backup, or the new version not written)
  };
  Failed failed = Failed::kWrite;
  Place old_version = Place::kFile;
  Place new_version = Place::kNowhere;
  bool file_damaged = false;  // part-written under its own name

  bool KeepsNewFile() const { return new_version == Place::kTemporary; }
};

ReplacementStanding StandingAfter(FileReplacement::Step failed, FileReplacement::Way way, bool keeps_backup);
inline ReplacementStanding StandingAfter(const FileReplacement& r) {
  return StandingAfter(r.FailedStep(), r.TheWay(), r.KeepsBackup());
}

}  // namespace pc

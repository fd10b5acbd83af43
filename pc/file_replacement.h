// A user's file replaced by a new version so that, whenever the program is
// stopped (killed, the power gone), the file's name holds the old version or
// the new one, each whole and on the device, and the backup's name the old
// version or the backup it had before. What a stopped run leaves besides is
// only its temporaries, under fixed names that the next run removes.
//
// Use (qvlex's finish and the dictionary tool replace their files this way):
//   FileReplacement r;
//   if (int e = r.Plan(name, "BAK")) ...  // names only; nothing on disk changes
//   ...refuse a user's file standing under r.BackupName() (when
//      r.KeepsBackup()) or under one of r.Temporaries(): Begin removes what
//      stands under those names, and Commit replaces the backup...
//   if (int e = r.Begin()) ...  // e: error number; r.NewFileName() the name
//   write the new version into r.NewFile() (it may be moved into a writer
//   that takes over an open file; close it when done)
//   if (int e = r.Commit()) ... // r.FailedStep() says which step failed and
//                               // so where both versions stand
//   r.RemoveLeftovers(keep)     // at every end of the program, whatever
//                               // happened (keep: the new version stays
//                               // where a message said it is)
// Begin also removes what earlier runs left under the temporary names.
//
// The names:
// - The name is found as File::Open finds it (without regard to case). A
//   symbolic link is followed to the file it names, and stays a link: the
//   new version, its temporaries and the backup all go beside that file.
// - The names keep the spelling the file has on disk: the backup of
//   qv_main.lex is qv_main.bak, unless a backup exists under some other
//   spelling, which is then the one replaced.
// - Temporaries: NAME.$$$, and where that holds a file the program cannot
//   remove (another user's, in a shared folder), NAME.$$1 to NAME.$$9.
//   Whatever file or link stands under the one taken is removed first, and
//   the file is created exclusively, not through a link, owner-only; it gets
//   the old file's permission bits (a new file's usual ones when there was
//   none) just before it takes the name. A folder under the name is an error.
//
// A backup name that holds a folder or a read-only file is not replaced
// (Commit fails at kBackup), as the system this stands in for would not
// delete a read-only file.
//
// The ways (TheWay()):
// - kNew: nothing under the name; the complete new file is renamed to it.
// - kRename: a plain file. The backup is made without giving up the name (a
//   hard link under a temporary name renamed onto the backup's name, or a
//   synced copy where the file system has no hard links); then the complete,
//   synced new file is renamed over the name in one step, and the folder is
//   synced.
// - kRewriteInPlace: a file with other hard links, which must all see the new
//   version: the backup is a synced copy; the room for the new version is
//   reserved in the file (a full disk stops here, the file untouched), then
//   the new version is written into the file itself and synced. When that
//   fails, the old version is written back from the backup (kReplace); when
//   that fails too, the file is damaged (kRestore). A stop during the
//   rewrite can leave the file part-written; the backup then holds the old
//   version whole.
// - kStraightThrough: not a plain file (a device, a pipe): written directly,
//   no backup, no rename.
#pragma once
#include <array>
#include <string>
#include <string_view>

#include "pc/files.h"

namespace pc {

inline constexpr int kTemporaryNameCount = 10;

// Index 0: NAME.$$$; 1 to 9: NAME.$$1 to NAME.$$9 (the extension of the last
// component replaced, or appended where it has none).
std::string TemporaryNameOf(std::string_view path, int index);
// The path with its extension replaced by ext (appended where it has none),
// the letters of ext in the case of the extension the path has.
std::string WithExtensionLike(std::string_view path, std::string_view ext);

class FileReplacement {
 public:
  enum class Way { kNew, kRename, kRewriteInPlace, kStraightThrough };
  // kSync: the new version could not be synced or closed (nothing has changed);
  // kBackup: the old version is still under its name, the new one under the
  // temporary; kReplace: the same, the backup made; kSyncFolder: the new
  // version has its name, but the folder could not be synced; kRestore (an
  // in-place rewrite only): the rewrite failed and so did the writing back
  // of the old version: the file is damaged, the backup holds the old
  // version whole and the temporary the new one.
  enum class Step { kNone, kBegin, kSync, kBackup, kReplace, kSyncFolder, kRestore };

  // kEveryName: a file with other hard links is rewritten in place, so that
  // all of them see the new version; kThisName: it is replaced by a rename
  // as any other file is, and the other links keep the old version.
  enum class Links { kEveryName, kThisName };

  // backup_extension empty: the old version is not kept. 0, or the error
  // number of a look-up of the name, its backup's or a temporary's (the
  // plan is then empty).
  [[nodiscard]] int Plan(std::string_view name, std::string_view backup_extension, Links links = Links::kEveryName);
  Way TheWay() const { return way_; }
  const std::string& FileName() const { return file_; }      // on disk, link followed
  const std::string& BackupName() const { return backup_; }  // empty: none is made
  bool KeepsBackup() const { return !backup_.empty() && (way_ == Way::kRename || way_ == Way::kRewriteInPlace); }
  const std::array<std::string, kTemporaryNameCount>& Temporaries() const { return temporaries_; }
  // The name of the backup or of a temporary (letter case aside) that the
  // file's own name is, or empty: such a file would be replaced by, or
  // removed as, the run's own, so the caller refuses it before Begin.
  std::string OwnNameClash() const;

  // Creates the file the new version is written into. 0 or the error number.
  int Begin();
  File& NewFile() { return new_file_; }
  // The temporary taken (the file itself when written straight through); after
  // a failed Begin, the name that failed.
  const std::string& NewFileName() const { return new_name_; }

  // The new version is complete: backup, then the new version in its place.
  // NewFile() must still be open (handed back by whoever wrote through it):
  // it is synced and closed here, a failed close being a failed kSync.
  int Commit();
  Step FailedStep() const { return failed_; }

  // Files and links under the temporary names removed: those of earlier runs,
  // and this run's own unless keep_new_file (the new version left where a
  // failed Commit says it is).
  void RemoveLeftovers(bool keep_new_file) const;

 private:
  int Fail(Step step, int code) {
    failed_ = step;
    return code;
  }
  int KeepBackup(bool by_copy);
  int RenameIntoPlace();
  int RewriteInPlace();
  int WriteBack(File& into);

  Way way_ = Way::kNew;
  std::string file_;
  std::string backup_;
  std::string backup_extension_;
  std::array<std::string, kTemporaryNameCount> temporaries_;
  int taken_ = -1;  // the temporary in use
  File new_file_;
  std::string new_name_;
  Step failed_ = Step::kNone;
};

}  // namespace pc

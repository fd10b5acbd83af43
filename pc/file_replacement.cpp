#include "pc/file_replacement.h"

#include <cerrno>
#include <vector>

#include "pc/file_faults.h"
#include "pc/kept_listing.h"

namespace pc {
namespace {

// Where the extension of the last component starts (at its "."), or npos.
std::size_t ExtensionDot(std::string_view path) {
  std::size_t slash = std::string_view::npos;
  for (std::size_t i = 0; i < path.size(); ++i)
    if (IsSeparator(path[i])) slash = i;
  const std::size_t dot = path.rfind('.');
  if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash)) return std::string_view::npos;
  return dot;
}

std::string WithExtension(std::string_view path, std::string_view ext) {
  const std::size_t dot = ExtensionDot(path);
  std::string stem(dot == std::string_view::npos ? path : path.substr(0, dot));
  return stem + "." + std::string(ext);
}

bool IsLower(char c) { return c >= 'a' && c <= 'z'; }
bool IsUpper(char c) { return c >= 'A' && c <= 'Z'; }
// Every byte of `from` into `to` from its start; `to` is cut to that size.
int CopyContents(File& from, File& to) {
  std::vector<char> buffer(std::size_t{64} * 1024);
  if (int code = from.Seek(0); code != 0) return code;
  if (int code = to.Seek(0); code != 0) return code;
  std::uint64_t total = 0;
  for (;;) {
    const std::size_t got = from.Read(buffer.data(), buffer.size());
    if (from.Error() != 0) return from.Error();
    if (got == 0) break;
    if (to.Write(buffer.data(), got) != got) return to.Error() != 0 ? to.Error() : ENOSPC;
    total += got;
  }
  return to.Truncate(total);
}

// The extension of the backup's copy while it waits for the backup's name.
constexpr std::string_view kPendingExtension = "$$B";

// A name that only a stop or an error before it can leave behind.
bool OwnLeftover(EntryKind kind) { return kind == EntryKind::kFile || kind == EntryKind::kLink; }

}  // namespace

std::string TemporaryNameOf(std::string_view path, int index) {
  return WithExtension(path, index == 0 ? std::string("$$$") : "$$" + std::to_string(index));
}

std::string WithExtensionLike(std::string_view path, std::string_view ext) {
  const std::size_t dot = ExtensionDot(path);
  std::string_view model = dot == std::string_view::npos ? std::string_view{} : path.substr(dot + 1);
  if (model.empty()) {
    std::size_t slash = std::string_view::npos;
    for (std::size_t i = 0; i < path.size(); ++i)
      if (IsSeparator(path[i])) slash = i;
    model = slash == std::string_view::npos ? path : path.substr(slash + 1);
  }
  bool lower = false, upper = false;
  for (char c : model) {
    lower = lower || IsLower(c);
    upper = upper || IsUpper(c);
  }
  std::string cased(ext);
  for (std::size_t i = 0; i < cased.size(); ++i) {
    // Mixed case follows the model letter by letter, its last letter beyond it.
    const bool small = lower && (!upper || IsLower(model[std::min(i, model.size() - 1)]));
    char& c = cased[i];
    if (small && IsUpper(c)) c = static_cast<char>(c - 'A' + 'a');
    if (!small && IsLower(c)) c = static_cast<char>(c - 'a' + 'A');
  }
  return WithExtension(path, cased);
}

int FileReplacement::Plan(std::string_view name, std::string_view backup_extension, Links links) {
  taken_ = -1;
  pending_made_ = false;
  restored_ = false;
  new_name_.clear();
  failed_ = Step::kNone;
  file_.clear();
  backup_.clear();
  pending_.clear();
  links_ = links;
  backup_extension_ = std::string(backup_extension);
  // The plan's names looked up in one listing of the folder, which the run
  // keeps while it holds the folder's lock.
  const ListingScope one_listing;
  kept_listing::TakeAsOwn(FullPath(name));
  std::string file;
  if (const int code = LinkedFile(name, file); code != 0) return code;
  kept_listing::TakeAsOwn(file);
  if (!backup_extension.empty()) {
    kept_listing::TakeAsOwn(WithExtensionLike(file, backup_extension));
    kept_listing::TakeAsOwn(WithExtensionLike(file, kPendingExtension));
  }
  for (int i = 0; i < kTemporaryNameCount; ++i) kept_listing::TakeAsOwn(TemporaryNameOf(file, i));
  // An existing backup under another spelling is the one replaced.
  std::string backup, pending;
  if (!backup_extension.empty()) {
    if (const int code = ResolveOnDisk(WithExtensionLike(file, backup_extension), backup); code != 0) return code;
    if (const int code = ResolveOnDisk(WithExtensionLike(file, kPendingExtension), pending); code != 0) return code;
  }
  std::array<std::string, kTemporaryNameCount> temporaries;
  for (int i = 0; i < kTemporaryNameCount; ++i) {
    if (const int code = ResolveOnDisk(TemporaryNameOf(file, i), temporaries[static_cast<std::size_t>(i)]); code != 0)
      return code;
  }
  file_ = std::move(file);
  backup_ = std::move(backup);
  pending_ = std::move(pending);
  temporaries_ = std::move(temporaries);
  if (const int code = Decide(); code != 0) {
    file_.clear();
    backup_.clear();
    pending_.clear();
    return code;
  }
  return 0;
}

int FileReplacement::Decide() {
  FileFacts facts;
  if (const int code = FactsOf(file_, facts); code != 0) return code;
  bool other = false;
  if (facts.exists && facts.regular && links_ == Links::kEveryName) {
    if (const int code = HasOtherNames(other); code != 0) return code;
  }
  if (!facts.exists) {
    way_ = Way::kNew;
  } else if (!facts.regular) {
    way_ = Way::kStraightThrough;
  } else {
    way_ = other ? Way::kRewriteInPlace : Way::kRename;
  }
  return 0;
}

int FileReplacement::HasOtherNames(bool& other) const {
  other = false;
  FileFacts facts;
  if (const int code = FactsOf(file_, facts); code != 0) return code;
  // The backup's name, when it is one of them, is replaced anyway.
  bool backup_is_one = false;
  if (!backup_.empty()) {
    if (const int code = SameFile(backup_, file_, backup_is_one); code != 0) return code;
  }
  other = facts.links > (backup_is_one ? 2u : 1u);
  return 0;
}

std::string FileReplacement::OwnNameClash() const {
  if (file_.empty()) return {};
  if (!backup_extension_.empty()) {
    const std::string backup = WithExtension(file_, backup_extension_);
    if (EqualIgnoringCase(backup, file_)) return backup_;
    if (EqualIgnoringCase(WithExtension(file_, kPendingExtension), file_)) return pending_;
  }
  for (int i = 0; i < kTemporaryNameCount; ++i)
    if (EqualIgnoringCase(TemporaryNameOf(file_, i), file_)) return temporaries_[static_cast<std::size_t>(i)];
  return {};
}

int FileReplacement::RestoreUnfinished() {
  restored_ = false;
  if (pending_.empty()) return 0;
  EntryKind kind = EntryKind::kNothing;
  if (const int looked = KindOf(pending_, kind); looked != 0) return looked;
  if (kind == EntryKind::kNothing) return 0;
  // Only a plain file is ever left there by a run; a link was planted.
  if (kind == EntryKind::kLink) return RemoveOwnFile(pending_);
  if (kind != EntryKind::kFile) return kind == EntryKind::kFolder ? EISDIR : EEXIST;
  bool same = false, other = false;
  FileFacts facts;
  int code = SameFile(pending_, file_, same);
  if (code == 0) code = FactsOf(file_, facts);
  if (code == 0 && facts.exists) code = HasOtherNames(other);
  if (code != 0) return code;
  if (same) {
    // Linked just before the new version was to take the name: the file is
    // still the old version itself.
    code = RemoveOwnFile(pending_);
  } else if (facts.exists && other) {
    // Every name of the file sees the old version again; the copy goes only
    // once that is on the device.
    File from, into;
    code = from.Open(pending_, OpenMode::kRead);
    if (code == 0) code = into.Open(file_, OpenMode::kReadWrite);
    const std::int64_t size = code == 0 ? from.Size() : -1;
    if (code == 0 && size < 0) code = from.Error();
    if (code == 0) code = into.Reserve(static_cast<std::uint64_t>(size));
    if (code == EOPNOTSUPP || code == EINVAL) code = 0;
    if (code == 0) {
      faults::FileStep();
      code = CopyContents(from, into);
    }
    if (code == 0) code = into.Sync();
    if (const int closed = into.Close(); code == 0) code = closed;
    from.Close();
    if (code == 0) code = RemoveOwnFile(pending_);
    if (code == 0) code = SyncFolderOf(file_);
    restored_ = code == 0;
  } else {
    code = RenameOver(pending_, file_);
    if (code == 0) code = SyncFolderOf(file_);
    restored_ = code == 0;
  }
  if (const int decided = Decide(); code == 0) code = decided;
  return code;
}

int FileReplacement::Begin() {
  failed_ = Step::kNone;
  if (way_ == Way::kStraightThrough) {
    new_name_ = file_;
    const int code = new_file_.Open(file_, OpenMode::kReadWrite);
    return code == 0 ? 0 : Fail(Step::kBegin, code);
  }
  // The old version of a stopped run, not yet put back: the caller has not
  // called RestoreUnfinished, and the file may not be whole.
  if (!pending_.empty()) {
    EntryKind kind = EntryKind::kNothing;
    const int looked = KindOf(pending_, kind);
    if (looked != 0 || kind != EntryKind::kNothing) {
      new_name_ = pending_;
      return Fail(Step::kBegin, looked != 0 ? looked : EEXIST);
    }
  }
  const ListingScope one_listing;
  // A killed run's leftovers first: a hard link among them would count as one
  // more name of the file.
  RemoveLeftovers(false);
  if (way_ == Way::kRewriteInPlace) {
    bool other = false;
    if (const int code = HasOtherNames(other); code != 0) {
      new_name_ = file_;
      return Fail(Step::kBegin, code);
    }
    if (!other) way_ = Way::kRename;
  }
  int first_error = 0;
  for (int i = 0; i < kTemporaryNameCount; ++i) {
    const std::string& name = temporaries_[static_cast<std::size_t>(i)];
    EntryKind kind = EntryKind::kNothing;
    const int looked = KindOf(name, kind);
    if (looked != 0 || kind == EntryKind::kFolder) {
      new_name_ = name;
      return Fail(Step::kBegin, looked != 0 ? looked : EISDIR);
    }
    const int code = new_file_.CreateNew(name);
    if (code == 0) {
      taken_ = i;
      new_name_ = name;
      return 0;
    }
    if (first_error == 0) {
      first_error = code;
      new_name_ = name;
    }
    // Only a file that cannot be removed sends the run to the next name.
    if (code != EACCES && code != EPERM && code != EEXIST) break;
  }
  return Fail(Step::kBegin, first_error);
}

int FileReplacement::Commit() {
  failed_ = Step::kNone;
  // Synced through the descriptor it was written through, and the close
  // checked: a close can be the first to tell of a failed write. (A file
  // closed before is never opened again by name: it is not known to be ours.)
  if (!new_file_.IsOpen()) return Fail(Step::kSync, EBADF);
  int code = way_ == Way::kStraightThrough ? 0 : new_file_.Sync();
  if (const int closed = new_file_.Close(); code == 0) code = closed;
  if (code != 0) return Fail(Step::kSync, code);
  if (way_ == Way::kStraightThrough) return 0;
  if (way_ == Way::kNew) {
    GiveNewFilePermissions(new_name_);
    return RenameIntoPlace();
  }
  if (KeepsBackup()) {
    if (const int code = BackupReplaceable(); code != 0) return Fail(Step::kBackup, code);
  }
  if (way_ == Way::kRewriteInPlace) return RewriteInPlace();
  if (const int code = CopyPermissions(file_, new_name_); code != 0) return Fail(Step::kReplace, code);
  // A backup that is the file's other name holds the old version already.
  bool same = false;
  if (KeepsBackup()) {
    if (const int code = SameFile(backup_, file_, same); code != 0) return Fail(Step::kBackup, code);
  }
  if (!KeepsBackup() || same) return RenameIntoPlace();
  return RenameKeepingBackup();
}

int FileReplacement::BackupReplaceable() const {
  EntryKind kind = EntryKind::kNothing;
  if (const int code = KindOf(backup_, kind); code != 0) return code;
  if (kind == EntryKind::kFolder) return EISDIR;
  FileFacts facts;
  if (const int code = FactsOf(backup_, facts); code != 0) return code;
  // As the system this stands in for would not delete a read-only file.
  if (facts.read_only) return EACCES;
  return 0;
}

int FileReplacement::MakePendingBackup(bool by_copy) {
  int code = 0;
  if (!by_copy) {
    code = LinkFile(file_, pending_);
    // A file system without hard links, or with no more room for them.
    by_copy = code == EPERM || code == EOPNOTSUPP || code == EXDEV || code == EMLINK || code == ENOSYS;
  }
  if (by_copy) {
    // Copied under a temporary first: the pending name only ever holds a
    // whole copy, which the next run may take for the old version.
    std::string temporary;
    for (int i = taken_ + 1; i < kTemporaryNameCount && temporary.empty(); ++i) {
      const std::string& name = temporaries_[static_cast<std::size_t>(i)];
      EntryKind kind = EntryKind::kNothing;
      if (const int looked = KindOf(name, kind); looked != 0) return looked;
      if (kind != EntryKind::kFolder && RemoveOwnFile(name) == 0) temporary = name;
    }
    if (temporary.empty()) return EEXIST;
    File old, copy;
    code = old.Open(file_, OpenMode::kRead);
    if (code == 0) code = copy.CreateNew(temporary);
    if (code == 0) code = CopyContents(old, copy);
    if (code == 0) code = copy.Sync();
    if (code == 0) code = copy.Close();
    if (code == 0) code = CopyPermissions(file_, temporary);
    if (code == 0) code = RenameOver(temporary, pending_);
    if (code != 0) {
      RemoveOwnFile(temporary);
      return code;
    }
  }
  if (code != 0) return code;
  pending_made_ = true;
  // On the device before the file is touched.
  code = SyncFolderOf(pending_);
  if (code != 0) DropPendingBackup();
  return code;
}

void FileReplacement::DropPendingBackup() {
  if (pending_made_ && RemoveOwnFile(pending_) == 0) pending_made_ = false;
}

int FileReplacement::RenameIntoPlace() {
  if (const int code = RenameOver(new_name_, file_); code != 0) return Fail(Step::kReplace, code);
  taken_ = -1;
  if (const int code = SyncFolderOf(file_); code != 0) return Fail(Step::kSyncFolder, code);
  return 0;
}

int FileReplacement::RenameKeepingBackup() {
  if (const int code = MakePendingBackup(false); code != 0) return Fail(Step::kBackup, code);
  if (const int code = RenameOver(new_name_, file_); code != 0) {
    DropPendingBackup();
    return Fail(Step::kReplace, code);
  }
  // The earlier backup goes only now that the new version has its name.
  if (const int code = RenameOver(pending_, backup_); code != 0) {
    // Both versions back under the names they had before the commit.
    const std::string temporary = new_name_;
    new_name_ = file_;
    int undone = RenameOver(file_, temporary);
    if (undone == 0) {
      new_name_ = temporary;
      undone = RenameOver(pending_, file_);
    }
    if (undone == 0) {
      pending_made_ = false;
      (void)SyncFolderOf(file_);
      return Fail(Step::kBackup, code);
    }
    return Fail(Step::kUndo, code);
  }
  pending_made_ = false;
  taken_ = -1;
  if (const int code = SyncFolderOf(file_); code != 0) return Fail(Step::kSyncFolder, code);
  return 0;
}

int FileReplacement::RewriteInPlace() {
  File from, into;
  int code = from.Open(new_name_, OpenMode::kRead);
  if (code == 0) code = into.Open(file_, OpenMode::kReadWrite);
  const std::int64_t new_size = code == 0 ? from.Size() : -1;
  if (code == 0 && new_size < 0) code = from.Error();
  if (code == 0) {
    // The room first: a full disk stops the run before the file or the
    // backup is touched. Where the file system cannot reserve, the rewrite
    // goes on without.
    code = into.Reserve(static_cast<std::uint64_t>(new_size));
    if (code == EOPNOTSUPP || code == EINVAL) code = 0;
  }
  if (code != 0) return Fail(Step::kReplace, code);
  // The copy of the old version waits beside the earlier backup, which
  // stays until the new version is in place.
  if (KeepsBackup()) {
    if (const int copied = MakePendingBackup(true); copied != 0) return Fail(Step::kBackup, copied);
  }
  faults::FileStep();
  code = CopyContents(from, into);
  if (code == 0) code = into.Sync();
  if (code == 0) code = into.Close();
  if (code != 0) {
    // The old version back from its synced copy, into the same file.
    if (WriteBack(into) != 0) return Fail(Step::kRestore, code);
    DropPendingBackup();
    return Fail(Step::kReplace, code);
  }
  from.Close();
  if (pending_made_) {
    if (const int renamed = RenameOver(pending_, backup_); renamed != 0) {
      File again;
      if (WriteBack(again) != 0) return Fail(Step::kUndo, renamed);
      DropPendingBackup();
      return Fail(Step::kBackup, renamed);
    }
    pending_made_ = false;
  }
  // The new version is in place; its temporary is only a leftover now.
  RemoveOwnFile(new_name_);
  taken_ = -1;
  if (const int synced = SyncFolderOf(file_); synced != 0 && KeepsBackup()) return Fail(Step::kSyncFolder, synced);
  return 0;
}

int FileReplacement::WriteBack(File& into) {
  int code = into.IsOpen() ? 0 : into.Open(file_, OpenMode::kReadWrite);
  File old;
  if (code == 0) code = pending_made_ ? old.Open(pending_, OpenMode::kRead) : ENOENT;
  if (code == 0) code = CopyContents(old, into);
  if (code == 0) code = into.Sync();
  if (const int closed = into.Close(); code == 0) code = closed;
  return code;
}

void FileReplacement::RemoveLeftovers(bool keep_new_file) const {
  if (file_.empty()) return;
  const ListingScope one_listing;
  for (int i = 0; i < kTemporaryNameCount; ++i) {
    if (keep_new_file && i == taken_) continue;
    const std::string& name = temporaries_[static_cast<std::size_t>(i)];
    EntryKind kind = EntryKind::kNothing;
    if (KindOf(name, kind) == 0 && OwnLeftover(kind)) RemoveOwnFile(name);
  }
}

}  // namespace pc

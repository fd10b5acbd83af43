// Operations on names: delete, rename, existence, identity, permissions.
// Every name goes through ResolveOnDisk, so a name that matches an existing
// entry without regard to case means that entry.
#include <fcntl.h>
#include <limits.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "pc/file_faults.h"
#include "pc/files.h"
#include "pc/test_hooks.h"
#include "pc/kept_listing.h"
#include "pc/name_look_up.h"

namespace pc {
namespace {

bool ReadOnlyFile(const struct stat& info) {
  return S_ISREG(info.st_mode) && (info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
}

// The result of a change of names, told to the run's kept listings.
int Unlinked(const std::string& path, int code) {
  if (code == 0 || code == ENOENT) {
    kept_listing::Removed(path);
  } else {
    kept_listing::Unsure(path);
  }
  return code;
}

int Renamed(const std::string& source, const std::string& target, int code) {
  if (code == 0) {
    kept_listing::Removed(source);
    kept_listing::Created(target);
  } else {
    kept_listing::Unsure(source);
    kept_listing::Unsure(target);
  }
  return code;
}

int Made(const std::string& path, int code) {
  if (code == 0) {
    kept_listing::Created(path);
  } else {
    kept_listing::Unsure(path);
  }
  return code;
}

}  // namespace

int DeleteFile(std::string_view name) {
  std::string path;
  if (const int code = ResolveOnDisk(name, path); code != 0) return code;
  struct stat info {};
  if (const int code = LstatOf(path, info); code != 0) return code;
  if (S_ISDIR(info.st_mode)) return EISDIR;
  if (ReadOnlyFile(info)) return EACCES;  // as DOS refused a read-only file
  faults::FileStep();
  return Unlinked(path, ::unlink(path.c_str()) == 0 ? 0 : errno);
}

int RenameFile(std::string_view from, std::string_view to) {
  std::string source, target;
  if (const int code = ResolveOnDisk(from, source); code != 0) return code;
  if (const int code = ResolveOnDisk(to, target); code != 0) return code;
  struct stat info {};
  if (const int code = LstatOf(source, info); code != 0) return code;
  if (source == target) return 0;
  // Replacing a read-only file would delete it, which DOS did not allow; a
  // read-only file itself may be renamed.
  struct stat existing {};
  const int there = LstatOf(target, existing);
  if (there != 0 && there != ENOENT) return there;
  if (there == 0) {
    if (ReadOnlyFile(existing)) return EACCES;
    // Two hard links of one file: rename would leave both names in place and
    // still succeed; the source name must go, as with any other target.
    if (existing.st_dev == info.st_dev && existing.st_ino == info.st_ino && !S_ISDIR(info.st_mode)) {
      faults::FileStep();
      return Unlinked(source, ::unlink(source.c_str()) == 0 ? 0 : errno);
    }
  }
  faults::FileStep();
  return Renamed(source, target, ::rename(source.c_str(), target.c_str()) == 0 ? 0 : errno);
}

namespace {

// The status of what a name leads to; found false (and 0) when nothing is there.
int StatusOf(std::string_view name, struct stat& info, bool& found) {
  found = false;
  std::string path;
  if (const int code = ResolveOnDisk(name, path); code != 0) return code;
  const int code = StatOf(path, info);
  if (NothingThere(code)) return 0;
  found = code == 0;
  return code;
}

}  // namespace

int FileExists(std::string_view name, bool& exists) {
  struct stat info {};
  bool found = false;
  const int code = StatusOf(name, info, found);
  exists = code == 0 && found && !S_ISDIR(info.st_mode);
  return code;
}

namespace {
// Whether name is the file a's status describes.
int IsFileOf(const struct stat& a, std::string_view name, bool& same) {
  struct stat other {};
  bool found = false;
  const int code = StatusOf(name, other, found);
  same = code == 0 && found && a.st_dev == other.st_dev && a.st_ino == other.st_ino;
  return code;
}
}  // namespace

int SameFile(std::string_view a, std::string_view b, bool& same, std::string* failed) {
  same = false;
  struct stat first {};
  bool found = false;
  int code = StatusOf(a, first, found);
  if (code == 0 && found) {
    code = IsFileOf(first, b, same);
    if (code != 0 && failed != nullptr) *failed = std::string(b);
  } else if (code != 0 && failed != nullptr) {
    *failed = std::string(a);
  }
  return code;
}

int SameFileAsAny(std::string_view a, const std::vector<std::string>& names, bool& same) {
  same = false;
  struct stat first {};
  bool found = false;
  if (const int code = StatusOf(a, first, found); code != 0 || !found) return code;
  for (const std::string& b : names) {
    if (const int code = IsFileOf(first, b, same); code != 0 || same) return code;
  }
  return 0;
}

int CopyPermissions(std::string_view from, std::string_view to) {
  std::string source, target;
  if (const int code = ResolveOnDisk(from, source); code != 0) return code;
  if (const int code = ResolveOnDisk(to, target); code != 0) return code;
  struct stat info {};
  if (const int code = StatOf(source, info); code != 0) return code;
  return ::chmod(target.c_str(), info.st_mode & 07777) == 0 ? 0 : errno;
}

int KindOf(std::string_view name, EntryKind& kind) {
  kind = EntryKind::kNothing;
  std::string path;
  if (const int code = ResolveOnDisk(name, path); code != 0) return code;
  struct stat info {};
  if (const int code = LstatOf(path, info); code != 0) return NothingThere(code) ? 0 : code;
  if (S_ISLNK(info.st_mode)) {
    kind = EntryKind::kLink;
  } else if (S_ISDIR(info.st_mode)) {
    kind = EntryKind::kFolder;
  } else {
    kind = S_ISREG(info.st_mode) ? EntryKind::kFile : EntryKind::kOther;
  }
  return 0;
}

int FactsOf(std::string_view name, FileFacts& facts) {
  facts = {};
  struct stat info {};
  bool found = false;
  if (const int code = StatusOf(name, info, found); code != 0 || !found) return code;
  facts = {true, S_ISREG(info.st_mode), static_cast<unsigned>(info.st_nlink), ReadOnlyFile(info)};
  return 0;
}

namespace {

std::string FolderPart(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string LastPart(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The folder as the system names it, links in it followed; a folder that
// is not there as it was given.
int RealFolder(const std::string& folder, std::string& real_folder) {
  char* real = ::realpath(folder.c_str(), nullptr);
  if (real == nullptr) {
    if (!NothingThere(errno)) return errno;
    real_folder = folder;
    return 0;
  }
  real_folder = real;
  ::free(real);
  return 0;
}

}  // namespace

int LinkedFile(std::string_view name, std::string& file) {
  std::string path;
  if (const int code = ResolveOnDisk(name, path); code != 0) return code;
  // The system's own limit on a chain of links; a longer one fails later, at
  // the open, with the system's error.
  for (int hop = 0; hop < 40; ++hop) {
    struct stat info {};
    const int code = LstatOf(path, info);
    if (code != 0 && !NothingThere(code)) return code;
    if (code != 0 || !S_ISLNK(info.st_mode)) break;
    std::vector<char> text(static_cast<std::size_t>(info.st_size > 0 ? info.st_size : PATH_MAX) + 1);
    const ssize_t length = ::readlink(path.c_str(), text.data(), text.size());
    if (length < 0) return errno;
    // A link that grew since it was looked at: read again at its new size.
    if (length == 0 || static_cast<std::size_t>(length) >= text.size()) return EIO;
    std::string next(text.data(), static_cast<std::size_t>(length));
    if (next[0] != '/') next = FolderPart(path) + "/" + next;
    std::string folder;
    if (const int real = RealFolder(FolderPart(next), folder); real != 0) return real;
    path = (folder == "/" ? "" : folder) + "/" + LastPart(next);
  }
  file = path;
  return 0;
}

int RemoveOwnFile(std::string_view name) {
  std::string path;
  if (const int code = ResolveOnDisk(name, path); code != 0) return code;
  struct stat info {};
  if (const int code = LstatOf(path, info); code != 0) return code == ENOENT ? 0 : code;
  if (S_ISDIR(info.st_mode)) return EISDIR;
  faults::FileStep();
  const int code = ::unlink(path.c_str()) == 0 ? 0 : errno;
  return Unlinked(path, code) == ENOENT ? 0 : code;
}

int RenameOver(std::string_view from, std::string_view to) {
  std::string source, target;
  if (const int code = ResolveOnDisk(from, source); code != 0) return code;
  if (const int code = ResolveOnDisk(to, target); code != 0) return code;
  faults::FileStep();
  return Renamed(source, target, ::rename(source.c_str(), target.c_str()) == 0 ? 0 : errno);
}

int LinkFile(std::string_view from, std::string_view to) {
  std::string source, target;
  if (const int code = ResolveOnDisk(from, source); code != 0) return code;
  if (const int code = ResolveOnDisk(to, target); code != 0) return code;
  // A link the program could not remove again (a shared folder with the
  // sticky bit, the file another user's) is not made: it would stay behind
  // as one more name of the file.
  struct stat folder {}, file {};
  if (const int code = StatOf(FolderPart(target), folder); code != 0) return code;
  if ((folder.st_mode & S_ISVTX) != 0) {
    if (const int code = StatOf(source, file); code != 0) return code;
    const uid_t me = ::geteuid();
    if (me != 0 && me != file.st_uid && me != folder.st_uid) return EPERM;
  }
  faults::FileStep();
  return Made(target, ::link(source.c_str(), target.c_str()) == 0 ? 0 : errno);
}

int SyncFolderOf(std::string_view name) {
  std::string path;
  if (const int code = ResolveOnDisk(name, path); code != 0) return code;
  const std::string folder = FolderPart(path);
  int fd;
  do {
    fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return errno;
  test_hooks::HoldAtFirstSync();
  int code = ::fsync(fd) == 0 ? 0 : errno;
  // Some file systems cannot sync a folder and need not: theirs is no fault.
  if (code == EINVAL || code == ENOTSUP) code = 0;
  ::close(fd);
  return code;
}

int GiveNewFilePermissions(std::string_view name) {
  std::string path;
  if (const int code = ResolveOnDisk(name, path); code != 0) return code;
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return ::chmod(path.c_str(), 0666 & ~mask) == 0 ? 0 : errno;
}

int CreateFolders(std::string_view path) {
  std::string full;
  if (const int code = ResolveOnDisk(path, full); code != 0) return code;
  struct stat info {};
  for (std::size_t at = 1; at <= full.size(); ++at) {
    if (at < full.size() && full[at] != '/') continue;
    const std::string folder = full.substr(0, at);
    const int made = ::mkdir(folder.c_str(), 0700) == 0 ? 0 : errno;
    if (made != EEXIST) Made(folder, made);
    if (made == 0) continue;
    if (made != EEXIST) return made;
    if (const int code = StatOf(folder, info); code != 0) return code;
    if (!S_ISDIR(info.st_mode)) return ENOTDIR;
  }
  return 0;
}

}  // namespace pc

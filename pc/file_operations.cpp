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

namespace pc {
namespace {

bool ReadOnlyFile(const struct stat& info) {
  return S_ISREG(info.st_mode) && (info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
}

}  // namespace

int DeleteFile(std::string_view name) {
  std::string path = ResolveOnDisk(name);
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0) return errno;
  if (S_ISDIR(info.st_mode)) return EISDIR;
  if (ReadOnlyFile(info)) return EACCES;  // as DOS refused a read-only file
  faults::FileStep();
  return ::unlink(path.c_str()) == 0 ? 0 : errno;
}

int RenameFile(std::string_view from, std::string_view to) {
  std::string source = ResolveOnDisk(from);
  std::string target = ResolveOnDisk(to);
  struct stat info {};
  if (::lstat(source.c_str(), &info) != 0) return errno;
  if (source == target) return 0;
  // Replacing a read-only file would delete it, which DOS did not allow; a
  // read-only file itself may be renamed.
  struct stat existing {};
  if (::lstat(target.c_str(), &existing) == 0) {
    if (ReadOnlyFile(existing)) return EACCES;
    // Two hard links of one file: rename would leave both names in place and
    // still succeed; the source name must go, as with any other target.
    if (existing.st_dev == info.st_dev && existing.st_ino == info.st_ino && !S_ISDIR(info.st_mode)) {
      faults::FileStep();
      return ::unlink(source.c_str()) == 0 ? 0 : errno;
    }
  }
  faults::FileStep();
  return ::rename(source.c_str(), target.c_str()) == 0 ? 0 : errno;
}

bool FileExists(std::string_view name) {
  std::string path = ResolveOnDisk(name);
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && !S_ISDIR(info.st_mode);
}

namespace {
// Whether name is the file a's status describes.
bool IsFileOf(const struct stat& a, std::string_view name) {
  struct stat other {};
  return ::stat(ResolveOnDisk(name).c_str(), &other) == 0 && a.st_dev == other.st_dev && a.st_ino == other.st_ino;
}
}  // namespace

bool SameFile(std::string_view a, std::string_view b) {
  struct stat first {};
  return ::stat(ResolveOnDisk(a).c_str(), &first) == 0 && IsFileOf(first, b);
}

bool SameFileAsAny(std::string_view a, const std::vector<std::string>& names) {
  struct stat first {};
  if (::stat(ResolveOnDisk(a).c_str(), &first) != 0) return false;
  for (const std::string& b : names)
    if (IsFileOf(first, b)) return true;
  return false;
}

int CopyPermissions(std::string_view from, std::string_view to) {
  struct stat info {};
  if (::stat(ResolveOnDisk(from).c_str(), &info) != 0) return errno;
  return ::chmod(ResolveOnDisk(to).c_str(), info.st_mode & 07777) == 0 ? 0 : errno;
}

EntryKind KindOf(std::string_view name) {
  struct stat info {};
  if (::lstat(ResolveOnDisk(name).c_str(), &info) != 0) return EntryKind::kNothing;
  if (S_ISLNK(info.st_mode)) return EntryKind::kLink;
  if (S_ISDIR(info.st_mode)) return EntryKind::kFolder;
  if (S_ISREG(info.st_mode)) return EntryKind::kFile;
  return EntryKind::kOther;
}

FileFacts FactsOf(std::string_view name) {
  struct stat info {};
  if (::stat(ResolveOnDisk(name).c_str(), &info) != 0) return {};
  return {true, S_ISREG(info.st_mode), static_cast<unsigned>(info.st_nlink), ReadOnlyFile(info)};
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

// The folder as the system names it, links in it followed.
std::string RealFolder(const std::string& folder) {
  char* real = ::realpath(folder.c_str(), nullptr);
  if (real == nullptr) return folder;
  std::string result(real);
  ::free(real);
  return result;
}

}  // namespace

std::string LinkedFile(std::string_view name) {
  std::string path = ResolveOnDisk(name);
  // The system's own limit on a chain of links; a longer one fails later, at
  // the open, with the system's error.
  for (int hop = 0; hop < 40; ++hop) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return path;
    std::vector<char> text(static_cast<std::size_t>(info.st_size > 0 ? info.st_size : PATH_MAX) + 1);
    const ssize_t length = ::readlink(path.c_str(), text.data(), text.size());
    if (length <= 0 || static_cast<std::size_t>(length) >= text.size()) return path;
    std::string next(text.data(), static_cast<std::size_t>(length));
    if (next[0] != '/') next = FolderPart(path) + "/" + next;
    const std::string folder = RealFolder(FolderPart(next));
    path = (folder == "/" ? "" : folder) + "/" + LastPart(next);
  }
  return path;
}

int RemoveOwnFile(std::string_view name) {
  const std::string path = ResolveOnDisk(name);
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0) return errno == ENOENT ? 0 : errno;
  if (S_ISDIR(info.st_mode)) return EISDIR;
  faults::FileStep();
  if (::unlink(path.c_str()) == 0 || errno == ENOENT) return 0;
  return errno;
}

int RenameOver(std::string_view from, std::string_view to) {
  const std::string source = ResolveOnDisk(from);
  const std::string target = ResolveOnDisk(to);
  faults::FileStep();
  return ::rename(source.c_str(), target.c_str()) == 0 ? 0 : errno;
}

int LinkFile(std::string_view from, std::string_view to) {
  const std::string source = ResolveOnDisk(from);
  const std::string target = ResolveOnDisk(to);
  // A link the program could not remove again (a shared folder with the
  // sticky bit, the file another user's) is not made: it would stay behind
  // as one more name of the file.
  struct stat folder {}, file {};
  if (::stat(FolderPart(target).c_str(), &folder) == 0 && (folder.st_mode & S_ISVTX) != 0 &&
      ::stat(source.c_str(), &file) == 0) {
    const uid_t me = ::geteuid();
    if (me != 0 && me != file.st_uid && me != folder.st_uid) return EPERM;
  }
  faults::FileStep();
  return ::link(source.c_str(), target.c_str()) == 0 ? 0 : errno;
}

int SyncFolderOf(std::string_view name) {
  const std::string folder = FolderPart(ResolveOnDisk(name));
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
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return ::chmod(ResolveOnDisk(name).c_str(), 0666 & ~mask) == 0 ? 0 : errno;
}

int CreateFolders(std::string_view path) {
  const std::string full = ResolveOnDisk(FullPath(path));
  struct stat info {};
  for (std::size_t at = 1; at <= full.size(); ++at) {
    if (at < full.size() && full[at] != '/') continue;
    const std::string folder = full.substr(0, at);
    if (::mkdir(folder.c_str(), 0700) == 0) continue;
    if (errno != EEXIST) return errno;
    if (::stat(folder.c_str(), &info) != 0) return errno;
    if (!S_ISDIR(info.st_mode)) return ENOTDIR;
  }
  return 0;
}

}  // namespace pc

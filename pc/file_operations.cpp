// Operations on names: delete, rename, existence, identity, permissions.
// Every name goes through ResolveOnDisk, so a name that matches an existing
// entry without regard to case means that entry.
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "pc/files.h"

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
      return ::unlink(source.c_str()) == 0 ? 0 : errno;
    }
  }
  return ::rename(source.c_str(), target.c_str()) == 0 ? 0 : errno;
}

bool FileExists(std::string_view name) {
  std::string path = ResolveOnDisk(name);
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && !S_ISDIR(info.st_mode);
}

bool SameFile(std::string_view a, std::string_view b) {
  struct stat first {}, second {};
  if (::stat(ResolveOnDisk(a).c_str(), &first) != 0) return false;
  if (::stat(ResolveOnDisk(b).c_str(), &second) != 0) return false;
  return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

int CopyPermissions(std::string_view from, std::string_view to) {
  struct stat info {};
  if (::stat(ResolveOnDisk(from).c_str(), &info) != 0) return errno;
  return ::chmod(ResolveOnDisk(to).c_str(), info.st_mode & 07777) == 0 ? 0 : errno;
}

}  // namespace pc

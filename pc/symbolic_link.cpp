/*
 * Makes and reads symbolic links, handing failures back as errno values.
 */
#include "pc/symbolic_link.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "pc/kept_listing.h"

namespace pc {

int PlaceSymbolicLink(std::string_view target, std::string_view name) {
  const std::string to(name);
  struct stat info {};
  // lstat does not follow links, so a link to a folder is replaced, not refused.
  if (::lstat(to.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) return EISDIR;
  const std::string temporary = to + ".$$$";
  // symlink fails on a name that exists, so a leftover temporary goes first.
  if (::unlink(temporary.c_str()) != 0 && errno != ENOENT) return errno;
  if (::symlink(std::string(target).c_str(), temporary.c_str()) != 0) return errno;
  if (::rename(temporary.c_str(), to.c_str()) != 0) {
    // Saved before unlink, which may overwrite errno.
    const int code = errno;
    ::unlink(temporary.c_str());
    kept_listing::Unsure(to);
    return code;
  }
  kept_listing::Created(to);
  return 0;
}

std::string LinkTarget(std::string_view name, int& error) {
  error = 0;
  const std::string path(name);
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0) {
    if (errno != ENOENT) error = errno;
    return {};
  }
  if (!S_ISLNK(info.st_mode)) return {};
  // Some file systems report size 0 for a link, hence 4096; a 10-byte target gets 11 bytes.
  std::string target(static_cast<std::size_t>(info.st_size > 0 ? info.st_size : 4096) + 1, '\0');
  const ssize_t n = ::readlink(path.c_str(), target.data(), target.size());
  if (n < 0) {
    error = errno;
    return {};
  }
  // readlink adds no terminator; its count is the length.
  target.resize(static_cast<std::size_t>(n));
  return target;
}

}  // namespace pc

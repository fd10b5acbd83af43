/*
 * Looks after a folder of cache files with plain system calls, passing failures back as errno
 * values. A new file is filled under a temporary name and then renamed, so whoever opens the final
 * name gets the old bytes or the new, never a part. Listed times and the clock share one scale,
 * nanoseconds of real time, so an entry's age is a plain subtraction.
 */
#include "pc/cache_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>

#include "pc/name_look_up.h"

namespace pc {
namespace {

// Closes even after a failed write; a close error counts only if nothing failed earlier.
int CloseKeepingFirst(int fd, int code) {
  if (::close(fd) != 0 && code == 0) code = errno;
  return code;
}

std::int64_t Ns(const struct timespec& t) { return static_cast<std::int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec; }

}  // namespace

int MakeCacheFolder(const std::string& path) {
  if (path.empty()) return ENOENT;
  // Each prefix that ends before a slash or at the end is made in turn: "/a/b" gives "/a" at 2 and
  // "/a/b" at 4.
  for (std::size_t at = 1; at <= path.size(); ++at) {
    if (at < path.size() && path[at] != '/') continue;
    const std::string part = path.substr(0, at);
    if (::mkdir(part.c_str(), 0700) == 0 || errno == EEXIST) continue;
    return errno;
  }
  // EEXIST is also the answer for a plain file of that name, so what stands there is checked.
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return errno;
  return S_ISDIR(info.st_mode) ? 0 : ENOTDIR;
}

int WriteCacheFile(const std::string& path, std::span<const std::string_view> pieces) {
  // A name of this run's own (the process and the clock; the exclusive
  // create tells two threads of one run apart).
  std::string beside;
  int fd = -1;
  for (int attempt = 0; fd < 0 && attempt < 16; ++attempt) {
    // Adding the attempt number changes the name even if the clock has not moved.
    beside = path + ".new-" + std::to_string(::getpid()) + "-" + std::to_string(CacheClockNs() + attempt);
    fd = ::open(beside.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0 && errno != EEXIST) return errno;
  }
  if (fd < 0) return EEXIST;
  int code = 0;
  for (const std::string_view piece : pieces) {
    std::size_t done = 0;
    // A write may take only part of a piece; after an error the later pieces are skipped.
    while (code == 0 && done < piece.size()) {
      const ssize_t n = ::write(fd, piece.data() + done, piece.size() - done);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) code = errno;
      else done += static_cast<std::size_t>(n);
    }
  }
  code = CloseKeepingFirst(fd, code);
  if (code == 0 && ::rename(beside.c_str(), path.c_str()) != 0) code = errno;
  if (code != 0) ::unlink(beside.c_str());
  return code;
}

int ListCacheFolder(const std::string& path, std::vector<CacheEntry>& entries) {
  entries.clear();
  int code = 0;
  // The first failed look-up is kept, and the names after it are passed over.
  const int listed = ListFolder(path, [&](std::string_view name) {
    if (code != 0) return;
    struct stat info {};
    if (const int looked = LstatOf(path + "/" + std::string(name), info); looked != 0) {
      if (looked != ENOENT) code = looked;  // ENOENT: another run removed it meanwhile
      return;
    }
    if (S_ISREG(info.st_mode)) entries.push_back({std::string(name), static_cast<std::uint64_t>(info.st_size), Ns(info.st_mtim)});
  });
  return listed != 0 ? listed : code;
}

int RemoveCacheFile(const std::string& path) {
  if (::unlink(path.c_str()) != 0 && errno != ENOENT) return errno;
  return 0;
}

int MarkCacheFileUsed(const std::string& path) {
  if (::utimensat(AT_FDCWD, path.c_str(), nullptr, 0) != 0) return errno;
  return 0;
}

std::int64_t CacheClockNs() {
  struct timespec now {};
  ::clock_gettime(CLOCK_REALTIME, &now);
  return Ns(now);
}

}  // namespace pc

// An open file: the block services of DOS on a Linux descriptor.
#include <fcntl.h>
#include <signal.h>
#include <sys/time.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <limits>
#include <utility>

#include "pc/file_faults.h"
#include "pc/files.h"
#include "pc/kept_listing.h"
#include "pc/test_hooks.h"
#include "pc/name_look_up.h"

namespace pc {
namespace {

constexpr std::uint64_t kPipeWriterWaitMilliseconds = 10000;
volatile sig_atomic_t waited_out = 0;
void WaitedOut(int) { waited_out = 1; }

// The DOS read-only attribute: no write bit for anyone, whoever is asking.
bool ReadOnly(const struct stat& info) {
  // Mode 0444 counts as read-only and 0464 does not, since one write bit for anyone is enough.
  return !S_ISDIR(info.st_mode) && (info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
}

}  // namespace

// How many of the next count bytes written lie over bytes the file has.
std::size_t File::OwnBytesAhead(std::size_t count) const {
  struct stat info {};
  const off_t at = ::lseek(fd_, 0, SEEK_CUR);
  if (at < 0 || ::fstat(fd_, &info) != 0 || !S_ISREG(info.st_mode)) return 0;
  // Room reserved past the end is the file's own too.
  const auto end = std::max(static_cast<std::uint64_t>(info.st_size), reserved_);
  if (end <= static_cast<std::uint64_t>(at)) return 0;
  const std::uint64_t own = end - static_cast<std::uint64_t>(at);
  return own < count ? static_cast<std::size_t>(own) : count;
}

File::File(File&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      error_(other.error_),
      reserved_(std::exchange(other.reserved_, 0)),
      name_(std::move(other.name_)) {}

File& File::operator=(File&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = std::exchange(other.fd_, -1);
    error_ = other.error_;
    reserved_ = std::exchange(other.reserved_, 0);
    name_ = std::move(other.name_);
  }
  return *this;
}

File::~File() {
  if (fd_ >= 0) ::close(fd_);
}

// Every open retried when a signal breaks in; the file kept under its name on disk.
int File::OpenPath(std::string path, int flags, unsigned permissions) {
  int fd;
  do {
    fd = ::open(path.c_str(), flags, static_cast<mode_t>(permissions));
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return error_ = errno;
  // Set only after a successful open, so a failed one leaves the object closed with just the error
  // recorded.
  fd_ = fd;
  name_ = std::move(path);
  return error_ = 0;
}

int File::Open(std::string_view name, OpenMode mode) {
  if (fd_ >= 0) Close();
  std::string path;
  if (const int code = ResolveOnDisk(name, path); code != 0) return error_ = code;
  struct stat info {};
  if (const int code = StatOf(path, info); code != 0) return error_ = code;
  if (S_ISDIR(info.st_mode)) return error_ = EISDIR;
  if (mode == OpenMode::kReadWrite && ReadOnly(info)) return error_ = EACCES;
  if (mode == OpenMode::kRead && S_ISFIFO(info.st_mode)) return OpenPipe(std::move(path));
  int flags = (mode == OpenMode::kRead ? O_RDONLY : O_RDWR) | O_CLOEXEC;
  return OpenPath(std::move(path), flags, 0);
}

int File::OpenStandardInput() {
  if (fd_ >= 0) Close();
  const int fd = ::fcntl(0, F_DUPFD_CLOEXEC, 3);
  if (fd < 0) return error_ = errno;
  fd_ = fd;
  name_ = "standard input";
  return error_ = 0;
}

// A pipe without a writer would hold the open forever: a writer that does
// not come within the wait is no device to read from. The open itself waits
// (it returns the moment a writer is there, as for a pipe already written
// to), broken by a timer that goes on ticking in case it fired just before.
int File::OpenPipe(std::string path) {
  struct sigaction quiet {}, before {};
  quiet.sa_handler = WaitedOut;
  sigemptyset(&quiet.sa_mask);
  quiet.sa_flags = 0;  // the open is not restarted
  ::sigaction(SIGALRM, &quiet, &before);
  waited_out = 0;
  itimerval wait{}, was{};
  const std::uint64_t ms =
      std::max<std::uint64_t>(test_hooks::PipeWriterWaitMilliseconds().value_or(kPipeWriterWaitMilliseconds), 1);
  wait.it_value.tv_sec = static_cast<time_t>(ms / 1000);
  wait.it_value.tv_usec = static_cast<suseconds_t>(ms % 1000 * 1000);
  wait.it_interval.tv_sec = 1;
  ::setitimer(ITIMER_REAL, &wait, &was);
  int fd;
  do {
    fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  } while (fd < 0 && errno == EINTR && waited_out == 0);
  const int code = fd >= 0 ? 0 : (waited_out != 0 ? ENXIO : errno);
  ::setitimer(ITIMER_REAL, &was, nullptr);
  ::sigaction(SIGALRM, &before, nullptr);
  if (code != 0) return error_ = code;
  fd_ = fd;
  name_ = std::move(path);
  return error_ = 0;
}

int File::Create(std::string_view name) {
  if (fd_ >= 0) Close();
  std::string path;
  if (const int code = ResolveOnDisk(name, path); code != 0) return error_ = code;
  struct stat info {};
  const int there = StatOf(path, info);
  if (there != 0 && there != ENOENT) return error_ = there;
  if (there == 0) {
    if (S_ISDIR(info.st_mode)) return error_ = EISDIR;
    if (ReadOnly(info)) return error_ = EACCES;
  }
  const int code = OpenPath(path, O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (code == 0) {
    kept_listing::Created(path);
  } else {
    kept_listing::Unsure(path);
  }
  return code;
}

int File::CreateNew(std::string_view name) {
  if (fd_ >= 0) Close();
  kept_listing::TakeAsOwn(FullPath(name));
  std::string path;
  if (const int code = ResolveOnDisk(name, path); code != 0) return error_ = code;
  if (const int removed = RemoveOwnFile(path); removed != 0) return error_ = removed;
  const int code = OpenPath(path, O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (code == 0) {
    kept_listing::Created(path);
  } else {
    kept_listing::Unsure(path);
  }
  return code;
}

// Goes on after short reads until count bytes have arrived. Fewer bytes with error 0 mean the end
// of the file; with an error set, they are what arrived before the failure.
std::size_t File::Read(void* buffer, std::size_t count) {
  if (fd_ < 0) {
    error_ = EBADF;
    return 0;
  }
  error_ = 0;
  auto* bytes = static_cast<char*>(buffer);
  std::size_t moved = 0;
  while (moved < count) {
    ssize_t n = ::read(fd_, bytes + moved, count - moved);
    if (n < 0) {
      if (errno == EINTR) continue;
      error_ = errno;
      break;
    }
    if (n == 0) break;  // the end of the file
    moved += static_cast<std::size_t>(n);
  }
  return moved;
}

std::size_t File::ReadAt(void* buffer, std::size_t count, std::uint64_t offset, int& error) const {
  error = 0;
  if (fd_ < 0) {
    error = EBADF;
    return 0;
  }
  auto* bytes = static_cast<char*>(buffer);
  std::size_t moved = 0;
  while (moved < count) {
    if (offset + moved > static_cast<std::uint64_t>(std::numeric_limits<off_t>::max())) break;  // past any end
    const ssize_t n = ::pread(fd_, bytes + moved, count - moved, static_cast<off_t>(offset + moved));
    if (n < 0) {
      if (errno == EINTR) continue;
      error = errno;
      break;
    }
    if (n == 0) break;  // the end of the file
    moved += static_cast<std::size_t>(n);
  }
  return moved;
}

// Returns after the first read that succeeds, so a pipe or terminal can hand over less than count
// without a wait for the rest.
std::size_t File::ReadSome(void* buffer, std::size_t count) {
  if (fd_ < 0) {
    error_ = EBADF;
    return 0;
  }
  error_ = 0;
  for (;;) {
    const ssize_t n = ::read(fd_, buffer, count);
    if (n >= 0) return static_cast<std::size_t>(n);
    if (errno != EINTR) {
      error_ = errno;
      return 0;
    }
  }
}

std::size_t File::Write(const void* buffer, std::size_t count) {
  if (fd_ < 0) {
    error_ = EBADF;
    return 0;
  }
  error_ = 0;
  const auto* bytes = static_cast<const char*>(buffer);
  std::size_t moved = 0;
  // A disk made full on request takes what fits, then says so; bytes over
  // the file's own need no room.
  std::size_t allowed = count;
  if (faults::DiskFullOnRequest()) {
    const std::size_t over_own = OwnBytesAhead(count);
    allowed = over_own + faults::WriteAllowance(count - over_own);
  }
  while (moved < allowed) {
    ssize_t n = ::write(fd_, bytes + moved, allowed - moved);
    if (n < 0) {
      if (errno == EINTR) continue;
      error_ = errno;
      break;
    }
    if (n == 0) {  // a device that takes nothing and says nothing is full
      error_ = ENOSPC;
      break;
    }
    moved += static_cast<std::size_t>(n);
  }
  if (error_ == 0 && moved < count) error_ = ENOSPC;
  return moved;
}

int File::Seek(std::uint64_t offset) {
  if (fd_ < 0) return error_ = EBADF;
  // The system's offset is signed, so a larger value would turn negative in the cast.
  if (offset > static_cast<std::uint64_t>(INT64_MAX)) return error_ = EINVAL;
  if (::lseek(fd_, static_cast<off_t>(offset), SEEK_SET) < 0) return error_ = errno;
  return error_ = 0;
}

std::int64_t File::Position() {
  if (fd_ < 0) {
    error_ = EBADF;
    return -1;
  }
  // Moving by 0 from the current place reports the position without changing it.
  off_t at = ::lseek(fd_, 0, SEEK_CUR);
  error_ = at < 0 ? errno : 0;
  return at < 0 ? -1 : static_cast<std::int64_t>(at);
}

std::int64_t File::Size() {
  if (fd_ < 0) {
    error_ = EBADF;
    return -1;
  }
  struct stat info {};
  // Asks the descriptor, not the name, so the answer holds after a rename and the position stays
  // put.
  if (::fstat(fd_, &info) != 0) {
    error_ = errno;
    return -1;
  }
  error_ = 0;
  return static_cast<std::int64_t>(info.st_size);
}

// Can also lengthen the file, with zeros in the new part; the read and write position does not
// move.
int File::Truncate(std::uint64_t size) {
  if (fd_ < 0) return error_ = EBADF;
  if (size > static_cast<std::uint64_t>(INT64_MAX)) return error_ = EINVAL;
  int result;
  do {
    result = ::ftruncate(fd_, static_cast<off_t>(size));
  } while (result != 0 && errno == EINTR);
  return error_ = (result == 0 ? 0 : errno);
}

int File::Reserve(std::uint64_t size) {
  if (fd_ < 0) return error_ = EBADF;
  if (size > static_cast<std::uint64_t>(INT64_MAX)) return error_ = EINVAL;
  const std::int64_t now = Size();
  if (now < 0) return error_;
  if (faults::DiskFullOnRequest() && size > static_cast<std::uint64_t>(now)) {
    const auto needed = static_cast<std::size_t>(size - static_cast<std::uint64_t>(now));
    if (faults::WriteAllowance(needed) < needed) return error_ = ENOSPC;
  }
  // The size stays: a stop before the file is written leaves its bytes as
  // they were, with nothing added behind them.
  int result;
  do {
    result = ::fallocate(fd_, FALLOC_FL_KEEP_SIZE, 0, static_cast<off_t>(size)) == 0 ? 0 : errno;
  } while (result == EINTR);
  if (result == 0) {
    reserved_ = std::max(reserved_, size);
  } else if (result != EOPNOTSUPP && result != EINVAL) {
    // A reservation that failed part-way gives back what it added.
    (void)::ftruncate(fd_, static_cast<off_t>(now));
  }
  return error_ = result;
}

int File::Sync() {
  if (fd_ < 0) return error_ = EBADF;
  test_hooks::HoldAtFirstSync();
  return error_ = (::fsync(fd_) == 0 ? 0 : errno);
}

int File::Close() {
  if (fd_ < 0) return error_ = 0;
  int fd = std::exchange(fd_, -1);
  reserved_ = 0;
  // The descriptor is gone after close whatever it says; EINTR is not retried.
  return error_ = (::close(fd) == 0 ? 0 : errno);
}

}  // namespace pc

/*
 * Maps a whole regular file read-only, or copies out just its start, with failed system calls
 * reported as error numbers. A MappedFile owns its mapping: a move hands it over, and mapping
 * again or destruction releases it.
 */
#include "pc/mapped_file.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

namespace pc {

// The source is left with null and 0, so its destructor does not unmap what the new object now
// owns.
MappedFile::MappedFile(MappedFile&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)), size_(std::exchange(other.size_, 0)) {}

MappedFile& MappedFile::operator=(MappedFile&& other) noexcept {
  if (this != &other) {
    Unmap();
    data_ = std::exchange(other.data_, nullptr);
    size_ = std::exchange(other.size_, 0);
  }
  return *this;
}

MappedFile::~MappedFile() { Unmap(); }

void MappedFile::Unmap() {
  if (data_ != nullptr) ::munmap(data_, size_);
  data_ = nullptr;
  size_ = 0;
}

int MappedFile::Map(const std::string& path) {
  Unmap();
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return errno;
  struct stat info {};
  if (::fstat(fd, &info) != 0) {
    // Kept before close, which may set errno itself.
    const int code = errno;
    ::close(fd);
    return code;
  }
  if (!S_ISREG(info.st_mode)) {
    ::close(fd);
    return EINVAL;
  }
  const auto size = static_cast<std::size_t>(info.st_size);
  // mmap refuses a length of 0 with EINVAL, so an empty file succeeds here with data_ still null.
  if (size == 0) {
    ::close(fd);
    return 0;
  }
  void* data = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd, 0);
  const int code = data == MAP_FAILED ? errno : 0;
  ::close(fd);  // the mapping keeps the file
  if (code != 0) return code;
  data_ = data;
  size_ = size;
  return 0;
}

int ReadFileStart(const std::string& path, std::size_t count, std::string& bytes) {
  bytes.clear();
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return errno;
  bytes.resize(count);
  std::size_t got = 0;
  int code = 0;
  while (got < count) {
    // A read may give less than asked, so the next goes on at offset got. With count 16 and a
    // 10-byte file, the reads give 10, then 0, and bytes shrinks to 10.
    const ssize_t n = ::pread(fd, bytes.data() + got, count - got, static_cast<off_t>(got));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      code = errno;
      break;
    }
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  ::close(fd);
  bytes.resize(got);
  return code;
}

}  // namespace pc

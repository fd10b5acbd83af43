/*
 * Reads files into memory in two ways: a loop that goes on to the end, whatever size the file
 * tells, and a single read of exactly the size told. The limit bounds the loop alone; the single
 * read serves dictionaries, whose size is taken only once the lock is granted.
 */
#include "spelling/whole_file.h"

#include <algorithm>
#include <cerrno>

#include "pc/files.h"

namespace dictionary_tool {

int ReadWholeFile(const std::string& name, std::string& bytes, std::uint64_t limit) {
  pc::File file;
  if (const int code = file.Open(name == "-" ? "/dev/stdin" : name, pc::OpenMode::kRead); code != 0) return code;
  bytes.clear();
  // A file that tells its size is taken in one allocation, not grown into:
  // growing a large list touches several times its size in memory.
  if (const std::int64_t size = file.Size(); size > 0 && static_cast<std::uint64_t>(size) <= limit)
    bytes.resize(static_cast<std::size_t>(size) + (std::size_t{1} << 16) + 1);
  std::size_t used = 0;
  for (;;) {
    if (used > limit) return EFBIG;
    // A file of 100 bytes starts with 65637, so 65537 are still free once it is read and the last
    // read, which finds the end, causes no doubling. Without a size the first round allocates 1
    // MiB.
    if (bytes.size() - used < std::size_t{1} << 16) bytes.resize(std::max<std::size_t>(bytes.size() * 2, 1 << 20));
    const std::size_t got = file.Read(bytes.data() + used, bytes.size() - used);
    used += got;
    if (file.Error() != 0) return file.Error();
    if (got == 0) break;
  }
  bytes.resize(used);
  return file.Close();
}

std::optional<dictionary::EngineError> ReadDictionaryFile(const std::string& name, std::string& bytes,
                                                          LockNotices& notices) {
  pc::File file;
  int code = file.Open(name, pc::OpenMode::kRead);
  if (code == 0) {
    if (auto refused = LockForReading(file, name, notices)) return refused;
    code = ReadFileOfItsSize(file, bytes);
  }
  if (code == 0) code = file.Close();
  if (code != 0) return dictionary::EngineError::Read(name, code);
  return std::nullopt;
}

int ReadFileOfItsSize(pc::File& file, std::string& bytes) {
  const std::int64_t size = file.Size();
  if (size < 0) return file.Error();
  if (const int code = file.Seek(0); code != 0) return code;
  bytes.assign(static_cast<std::size_t>(size), '\0');
  // A file that gives fewer bytes than its size leaves a shorter string, not trailing zeros.
  bytes.resize(file.Read(bytes.data(), bytes.size()));
  return file.Error();
}

}  // namespace dictionary_tool

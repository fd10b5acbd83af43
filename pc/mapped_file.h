// A file shown read-only in memory, its pages read in at the start: a large
// file of the program's own (a cache) is used where it lies instead of
// being read and parsed. The file must never be cut short while mapped (a
// reader would be killed touching the lost pages): the files mapped are
// only ever replaced by a rename, never truncated or rewritten.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace pc {

class MappedFile {
 public:
  MappedFile() = default;
  MappedFile(const MappedFile&) = delete;
  MappedFile& operator=(const MappedFile&) = delete;
  MappedFile(MappedFile&& other) noexcept;
  MappedFile& operator=(MappedFile&& other) noexcept;
  ~MappedFile();

  // The whole file under the plain path (no case-blind search); 0 or the
  // error number. An empty file maps as no bytes.
  int Map(const std::string& path);
  std::string_view Bytes() const { return {static_cast<const char*>(data_), size_}; }

 private:
  void Unmap();
  void* data_ = nullptr;
  std::size_t size_ = 0;
};

// The first `count` bytes of the file under the plain path, fewer when it is
// shorter; 0 or the error number.
int ReadFileStart(const std::string& path, std::size_t count, std::string& bytes);

}  // namespace pc

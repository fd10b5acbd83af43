// What shows that a file was changed since it was looked at: the file the
// name leads to, its size and the time of its last change.
#pragma once
#include <cstdint>
#include <string_view>

namespace pc {

struct FileStamp {
  bool exists = false;
  std::uint64_t device = 0, inode = 0;
  std::int64_t size = 0;
  std::int64_t modified_ns = 0;
  bool operator==(const FileStamp&) const = default;
};

FileStamp StampOf(std::string_view name);

}  // namespace pc

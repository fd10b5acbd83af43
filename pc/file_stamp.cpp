#include "pc/file_stamp.h"

#include <sys/stat.h>

#include <string>

#include "pc/files.h"
#include "pc/name_look_up.h"

namespace pc {

FileStamp StampOf(std::string_view name) {
  // A name that cannot be looked up counts as changed: its stamp is no file's.
  std::string path;
  struct stat info {};
  if (ResolveOnDisk(name, path) != 0 || StatOf(path, info) != 0) return {};
  FileStamp stamp;
  stamp.exists = true;
  stamp.device = static_cast<std::uint64_t>(info.st_dev);
  stamp.inode = static_cast<std::uint64_t>(info.st_ino);
  stamp.size = static_cast<std::int64_t>(info.st_size);
  stamp.modified_ns = static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
  return stamp;
}

}  // namespace pc

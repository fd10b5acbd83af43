/*
 * Takes one stat of the file a name resolves to and packs the result into a stamp that can be
 * compared with an earlier one.
 */
#include "pc/file_stamp.h"

#include <sys/stat.h>

#include <string>

#include "pc/files.h"

namespace pc {

FileStamp StampOf(std::string_view name) {
  struct stat info {};
  // A stat that fails for whatever reason gives the default stamp, so two failures compare equal.
  if (::stat(ResolveOnDisk(name).c_str(), &info) != 0) return {};
  FileStamp stamp;
  stamp.exists = true;
  stamp.device = static_cast<std::uint64_t>(info.st_dev);
  stamp.inode = static_cast<std::uint64_t>(info.st_ino);
  stamp.size = static_cast<std::int64_t>(info.st_size);
  stamp.modified_ns = static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
  return stamp;
}

}  // namespace pc

#include "pc/folder_listing.h"

#include <dirent.h>

#include <algorithm>
#include <cerrno>

namespace pc {

int ListFolder(std::string_view folder, std::vector<std::string>& names) {
  names.clear();
  DIR* listing = ::opendir(std::string(folder).c_str());
  if (listing == nullptr) return errno;
  int code = 0;
  for (;;) {
    errno = 0;
    const dirent* entry = ::readdir(listing);
    if (entry == nullptr) {
      code = errno;
      break;
    }
    const std::string_view name = entry->d_name;
    if (name != "." && name != "..") names.emplace_back(name);
  }
  ::closedir(listing);
  if (code != 0) {
    names.clear();
    return code;
  }
  std::sort(names.begin(), names.end());
  return 0;
}

}  // namespace pc

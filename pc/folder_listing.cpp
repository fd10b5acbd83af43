/*
 * Gathers a folder's names through the callback form of ListFolder, then sorts them.
 */
#include "pc/folder_listing.h"

#include <algorithm>

#include "pc/name_look_up.h"

namespace pc {

int ListFolder(std::string_view folder, std::vector<std::string>& names) {
  names.clear();
  const int code = ListFolder(std::string(folder), [&names](std::string_view name) { names.emplace_back(name); });
  // Drops whatever names arrived before the error.
  if (code != 0) {
    names.clear();
    return code;
  }
  std::sort(names.begin(), names.end());
  return 0;
}

}  // namespace pc

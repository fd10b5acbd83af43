/*
 * Wraps the system's look-ups so that a requested fault takes the place of the real call and errno
 * comes back as the result.
 */
#include "pc/name_look_up.h"

#include <dirent.h>

#include <cerrno>

#include "pc/file_faults.h"

namespace pc {

int StatOf(const std::string& path, struct stat& info) {
  if (const int fault = faults::LookUpFault(faults::LookUp::kStat, path); fault != 0) return fault;
  return ::stat(path.c_str(), &info) == 0 ? 0 : errno;
}

int LstatOf(const std::string& path, struct stat& info) {
  if (const int fault = faults::LookUpFault(faults::LookUp::kLstat, path); fault != 0) return fault;
  return ::lstat(path.c_str(), &info) == 0 ? 0 : errno;
}

// An empty folder means the root: "/WORDS" cut at its last slash leaves "". Names are handed on as
// they are read, so an error can follow a partial listing.
int ListFolder(const std::string& folder, const std::function<void(std::string_view)>& each) {
  if (const int fault = faults::LookUpFault(faults::LookUp::kList, folder.empty() ? "/" : folder); fault != 0) return fault;
  DIR* listing = ::opendir(folder.empty() ? "/" : folder.c_str());
  if (listing == nullptr) return errno;
  int code = 0;
  for (;;) {
    // readdir tells the end from a failure only by errno.
    errno = 0;
    const dirent* entry = ::readdir(listing);
    if (entry == nullptr) {
      code = errno;
      break;
    }
    // The view points into the entry, which the next readdir may overwrite: each must copy what it
    // keeps.
    const std::string_view name(entry->d_name);
    if (name != "." && name != "..") each(name);
  }
  ::closedir(listing);
  return code;
}

}  // namespace pc

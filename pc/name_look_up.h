// The file layer's look-ups of a name (stat, lstat) and listings of a
// folder: 0 or the error number, each with its fault on request
// (pc/file_faults.h). Only ENOENT, and ENOTDIR where a component is a file,
// mean that nothing is there; callers treat every other error as an error.
#pragma once
#include <sys/stat.h>

#include <cerrno>

#include <functional>
#include <string>
#include <string_view>

namespace pc {

int StatOf(const std::string& path, struct stat& info);   // links followed
int LstatOf(const std::string& path, struct stat& info);  // the name itself
// Nothing is there (rather than a look-up that failed).
constexpr bool NothingThere(int code) { return code == ENOENT || code == ENOTDIR; }
// Each name in the folder but "." and "..", in the order the folder gives;
// 0 or the error number of the open or of a read of the listing.
int ListFolder(const std::string& folder, const std::function<void(std::string_view)>& each);

}  // namespace pc

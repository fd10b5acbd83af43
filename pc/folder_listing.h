// The names in a folder, for a program that offers what a folder holds.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace pc {

// The names of the folder's entries but "." and "..", in byte order. 0 or
// the error number (ENOENT: no such folder); on an error, no names.
int ListFolder(std::string_view folder, std::vector<std::string>& names);

}  // namespace pc

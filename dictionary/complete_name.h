// File names as the dictionary files and their callers show and compare them.
#pragma once
#include <string>
#include <string_view>

namespace dictionary {

// The full path in capitals; a file name without an extension gets a single
// "." so that it reads as one. The whole path is kept, however long: a name
// cut short would mean a different file.
std::string CompleteName(std::string_view name);

}  // namespace dictionary

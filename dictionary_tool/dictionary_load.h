// A main dictionary read whole for a command, refused unless it is one.
#pragma once
#include <string>

namespace dictionary_tool {

// The file's bytes. A file that cannot be read, that is not a main
// dictionary or (with whole_check) is damaged anywhere ends the program with
// the reason and exit code 2.
std::string LoadDictionary(const std::string& name, bool whole_check);

}  // namespace dictionary_tool

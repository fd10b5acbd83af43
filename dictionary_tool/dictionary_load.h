// A main dictionary read whole for a command, refused unless it is one.
#pragma once
#include <string>
#include <string_view>

#include "dictionary_tool/dictionary_walk.h"
#include "pc/files.h"

namespace dictionary_tool {

// The file's bytes. A file that cannot be read, that is not a main
// dictionary or (with whole_check) is damaged anywhere ends the program with
// the reason and exit code 2. The whole check shows each word to `visit`
// (when given), so a command that needs every word walks the file once.
std::string LoadDictionary(const std::string& name, bool whole_check, const WordVisitor& visit = nullptr);
// The same through a file already open (name: for the messages).
std::string LoadDictionary(pc::File& file, const std::string& name, bool whole_check, const WordVisitor& visit = nullptr);

// The same refusal for the front of a file (its header and directory, or as
// much of them as the file has) read without the rest.
void CheckFront(const std::string& name, std::string_view front);

}  // namespace dictionary_tool

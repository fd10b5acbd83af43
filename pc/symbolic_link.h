// Symbolic links a program makes for the user: a name that leads to a
// file kept elsewhere.
#pragma once
#include <string>
#include <string_view>

namespace pc {

// `name` made a symbolic link to `target`, replacing whatever file or link
// stood there (a folder there: EISDIR) in one rename. 0 or the error number.
int PlaceSymbolicLink(std::string_view target, std::string_view name);
// Where the symbolic link `name` leads, as it is written; empty when the
// name is no link (or cannot be read: `error` then holds why, else 0).
std::string LinkTarget(std::string_view name, int& error);

}  // namespace pc

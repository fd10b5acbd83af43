// File names as the run checks and changes them: the extension after the last
// full stop of the last component ("/" and "\" both end a component).
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace maintenance {

struct ExtensionCheck {
  bool has_extension;     // a "." with no separator after it
  std::size_t position;   // 1-based position of the last ".", 0 if none
};
ExtensionCheck HasExtension(std::string_view name);

// The name with its extension replaced by ext (at most 4 characters), or with
// "." and ext appended when it has none; an empty name stays empty.
std::string SetExtension(std::string_view name, std::string_view ext);

// One name twice, or two names of one file; a name that cannot be looked up
// ends the run with its error.
bool SameName(const std::string& a, const std::string& b);

}  // namespace maintenance

// Command-line switches of the screen library: capital-letter texts such as
// "/G" found anywhere in an argument.
#pragma once
#include <string_view>

namespace screen {

// True when any argument from the first (not the program's path) to the last
// holds the text.
bool SwitchGiven(std::string_view text);

}  // namespace screen

// A word as a dictionary would store it: folded as a change-file word is.
#pragma once
#include <string>
#include <string_view>

namespace dictionary_tool {

// The form a word is stored under: capitals down, blanks out, cut to 50
// characters (code page 865 bytes in, as a change file gives them).
std::string FoldedWord(std::string_view word);

}  // namespace dictionary_tool

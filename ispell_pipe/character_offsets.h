// Where a word stands in a line, as editors count it: in characters, not
// bytes (a UTF-8 line's å is one).
#pragma once
#include <cstddef>
#include <string_view>

#include "dictionary_change/text_encoding.h"

namespace dictionary_tool {

// The characters of valid text in the encoding.
std::size_t CharactersIn(std::string_view text, dictionary_change::Encoding encoding);

}  // namespace dictionary_tool

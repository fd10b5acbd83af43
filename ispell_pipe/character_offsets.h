// Where a word stands in a line, as editors count it: in characters (a
// UTF-8 line's å is one), or in bytes for those that ask so (aspell's
// --byte-offsets).
#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "dictionary_change/text_encoding.h"

namespace dictionary_tool {

enum class OffsetUnit : std::uint8_t { kCharacters, kBytes };

// The characters of valid text in the encoding.
std::size_t CharactersIn(std::string_view text, dictionary_change::Encoding encoding);

// The length of valid text in the unit.
std::size_t OffsetUnitsIn(std::string_view text, dictionary_change::Encoding encoding, OffsetUnit unit);

}  // namespace dictionary_tool

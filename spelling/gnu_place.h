// Where a place in a text stands, counted as the GNU tools count for their
// "FILE:LINE:COLUMN: message" lines: lines from 1, columns from 1 in screen
// columns, a tab on to the next multiple of 8, a wide character two
// columns, a combining mark none. A control character counts two, as
// editors show it (^A); a byte that makes no character of the encoding
// counts one. Editors that read such lists (Vim's %v, Emacs's compilation
// mode) land on the place.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "dictionary_change/text_encoding.h"

namespace dictionary_tool {

class GnuPlace {
 public:
  // Moves on over the text's next bytes; a UTF-8 character cut at their
  // end is counted once the rest of it comes.
  void Pass(std::string_view bytes, dictionary_change::Encoding encoding);
  std::uint64_t Line() const { return line_; }
  std::uint64_t Column() const { return columns_ + 1; }

 private:
  void PassCharacter(char32_t c);
  std::uint64_t line_ = 1;
  std::uint64_t columns_ = 0;  // the screen columns before the place on its line
  std::string cut_;            // the start of a UTF-8 character still to come
};

}  // namespace dictionary_tool

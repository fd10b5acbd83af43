// How many screen columns a character takes, as terminals and editors
// show it: two for the East Asian wide and fullwidth ones, none for
// combining marks and other characters that only change their neighbours,
// one for the rest.
#pragma once

namespace dictionary_tool {

int CharacterWidth(char32_t code_point);

}  // namespace dictionary_tool

// The language of a main dictionary as the letters of its words tell it,
// for a dictionary no name tells the language of.
#pragma once
#include <string_view>

#include "spelling/suggest/language.h"

namespace dictionary_tool {

// The bytes of a main dictionary whose directory may not have been checked;
// damage ends the words taken from a chain (the run meets the damage
// itself where it reads it).
const suggest::Language& LanguageOfWords(std::string_view file);

}  // namespace dictionary_tool

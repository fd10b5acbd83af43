// A spelling turned into how it sounds, roughly: the consonant sounds by the
// language's rules, a single mark for a vowel at the start and no other
// vowels, repeats made one. Words that sound alike share their key however
// far apart their spellings are (fonetic, phonetic).
#pragma once
#include <string>
#include <string_view>

#include "dictionary_tool/suggest/language.h"

namespace dictionary_tool::suggest {

std::string SoundsLikeKey(const Language& language, std::string_view word);

}  // namespace dictionary_tool::suggest

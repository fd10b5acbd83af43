// The line qvdict prints for a word it was asked to correct:
// "WORD: correct" for a word the dictionary holds, else "WORD: s1, s2, ..."
// (best first; "WORD:" alone when nothing is near), the suggestions in the
// case pattern of the word.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

#include "spelling/suggestions.h"

namespace dictionary_tool {

// The word in code page 865 as it stands in the text; the line in UTF-8 or,
// with code_page_865, in its bytes. `correct` says which of the two it was.
std::string SuggestionLine(const SuggestionIndex& index, std::string_view word, std::size_t count,
                           bool code_page_865, bool& correct);

// Only the ": s1, s2, ..." part for a missing word, in the same encoding.
std::string SuggestionList(const SuggestionIndex& index, std::string_view word, std::size_t count,
                           bool code_page_865);

}  // namespace dictionary_tool

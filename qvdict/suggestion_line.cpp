/*
 * Builds the answer for one word by asking the index for a verdict and, only on a failure, for
 * suggestions.
 */
#include "qvdict/suggestion_line.h"

#include "spelling/code_page_text.h"

namespace dictionary_tool {
namespace {

std::string Shown(std::string_view code_page, bool code_page_865) {
  return code_page_865 ? std::string(code_page) : Utf8Of(code_page);
}

}  // namespace

std::string SuggestionList(const SuggestionIndex& index, std::string_view word, std::size_t count,
                           bool code_page_865) {
  std::string out = ":";
  // The blank comes with the first suggestion, so an empty result leaves no trailing space.
  const char* separator = " ";
  for (const std::string& s : SuggestWords(index, word, count)) {
    out += separator;
    // Case is matched on code page bytes, before any conversion to UTF-8.
    out += Shown(SpellLikeTyped(word, s), code_page_865);
    separator = ", ";
  }
  return out;
}

std::string SuggestionLine(const SuggestionIndex& index, std::string_view word, std::size_t count,
                           bool code_page_865, bool& correct) {
  // Set first, since the return expression reads it.
  correct = index.Passes(word);
  return Shown(word, code_page_865) + (correct ? ": correct" : SuggestionList(index, word, count, code_page_865)) +
         "\n";
}

}  // namespace dictionary_tool

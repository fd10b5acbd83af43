/*
 * Cuts the word before folding it, so blanks among the first bytes use up part of the limit.
 */
#include "spelling/folded_word.h"

#include "dictionary_change/word_normalisation.h"

namespace dictionary_tool {

std::string FoldedWord(std::string_view word) {
  std::string text(word.substr(0, dictionary_change::kLineCharacters));
  dictionary_change::StripAndLowerInPlace(text);
  return text;
}

}  // namespace dictionary_tool

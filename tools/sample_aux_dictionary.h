// A sample auxiliary dictionary made from a word list, for trying a convert
// run: the words in chains by their first letter (any assignment of words to
// bins serves the reader), each with the doubled-letter shorthand and the
// count of characters shared with the word before it.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace tools {

// The words a sample dictionary can hold: 1 to 50 characters of 7-bit
// letters (codes 16 to 127); others are left out. Sorted, each once.
std::vector<std::string> StorableWords(const std::vector<std::string>& words);

// The file's bytes for the storable words of the list.
std::string SampleAuxDictionary(const std::vector<std::string>& words);

// The words of a text, one a line (CR LF or LF), blanks around them dropped.
std::vector<std::string> WordsOfLines(std::string_view text);

}  // namespace tools

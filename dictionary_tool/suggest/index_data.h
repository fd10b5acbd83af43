// What a suggestion index holds, built once from a dictionary's words.
#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "dictionary_tool/suggest/edit_costs.h"
#include "dictionary_tool/suggest/language.h"
#include "dictionary_tool/suggest/word_trie.h"

namespace dictionary_tool::suggest {

struct IndexData {
  IndexData(std::vector<std::string> sorted_words, const Language& language);

  std::vector<std::string> words;  // sorted, no repeats
  WordTrie trie;
  const Language& language;
  EditCosts costs;
  // The sounds-like key of every word and the word's number, by key.
  std::vector<std::pair<std::string, std::uint32_t>> sounds;
};

}  // namespace dictionary_tool::suggest

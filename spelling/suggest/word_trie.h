// The dictionary's words as a letter tree: words that share a beginning
// share its nodes, so a search that follows the typed word down the tree
// weighs each beginning once for all the words under it.
#pragma once
#include <cstdint>
#include <vector>

#include "spelling/suggest/word_list.h"

namespace dictionary_tool::suggest {

inline constexpr std::uint32_t kNoWord = 0xFFFFFFFFu;

struct TrieNode {
  std::uint32_t first_child = 0;  // the children lie side by side, in byte order
  std::uint32_t word = kNoWord;   // the word that ends here (its number in the sorted list)
  std::uint16_t child_count = 0;
  char letter = 0;
};

struct WordTrie {
  std::vector<TrieNode> nodes;  // nodes[0] is the root
};

// From words sorted and without repeats.
WordTrie BuildWordTrie(const WordList& sorted_words);

}  // namespace dictionary_tool::suggest

// The dictionary's words as a letter tree: words that share a beginning
// share its nodes, so a search that follows the typed word down the tree
// weighs each beginning once for all the words under it.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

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

// Byte order, as unsigned values, compared in place (the words are short).
inline int CompareBytes(std::string_view a, std::string_view b) {
  const std::size_t n = a.size() < b.size() ? a.size() : b.size();
  for (std::size_t i = 0; i < n; ++i) {
    const auto x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
    if (x != y) return x < y ? -1 : 1;
  }
  return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

// From words sorted and without repeats.
WordTrie BuildWordTrie(const std::vector<std::string>& sorted_words);

}  // namespace dictionary_tool::suggest

// The dictionary's words as a letter tree: words that share a beginning
// share its nodes, so a search that follows the typed word down the tree
// weighs each beginning once for all the words under it.
#pragma once
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "spelling/suggest/word_list.h"

namespace dictionary_tool::suggest {

inline constexpr std::uint32_t kNoWord = 0xFFFFFFFFu;

struct TrieNode {
  std::uint32_t first_child = 0;  // the children lie side by side, in byte order
  std::uint32_t word = kNoWord;   // the word that ends here (its number in the sorted list)
  std::uint16_t child_count = 0;
  char letter = 0;
  char unused = 0;  // so that a node's every byte is known: an index file holds them as they are
};

static_assert(sizeof(TrieNode) == 12, "a mapped index holds the nodes as they lie in memory");

struct WordTrie {
  WordTrie() = default;
  WordTrie(const WordTrie& other) { *this = other; }
  WordTrie& operator=(const WordTrie& other) {
    if (this != &other) {
      own = other.own;
      nodes = other.nodes.data() == other.own.data() ? std::span<const TrieNode>(own) : other.nodes;
    }
    return *this;
  }
  WordTrie(WordTrie&& other) noexcept { *this = std::move(other); }
  WordTrie& operator=(WordTrie&& other) noexcept {
    if (this != &other) {
      const bool owned = other.nodes.data() == other.own.data();
      const std::span<const TrieNode> shown = other.nodes;
      own = std::move(other.own);
      nodes = owned ? std::span<const TrieNode>(own) : shown;
      other.own.clear();
      other.nodes = {};
    }
    return *this;
  }
  // Nodes that lie elsewhere (a mapped file); the caller keeps them.
  static WordTrie View(std::span<const TrieNode> nodes) {
    WordTrie trie;
    trie.nodes = nodes;
    return trie;
  }

  std::vector<TrieNode> own;
  std::span<const TrieNode> nodes;  // nodes[0] is the root: own, or a view's
};

// From words sorted and without repeats; `share`, when given, builds the
// trees below the first letters side by side.
WordTrie BuildWordTrie(const WordList& sorted_words, const WordList::Share& share = {});

}  // namespace dictionary_tool::suggest

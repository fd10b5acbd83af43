#include "spelling/suggest/word_trie.h"

namespace dictionary_tool::suggest {
namespace {

// The children of `node` from the words [lo, hi) that share their first
// `depth` characters; all of them are at least `depth` long.
void AddChildren(WordTrie& trie, std::uint32_t node, const WordList& words, std::size_t lo,
                 std::size_t hi, std::size_t depth) {
  if (lo < hi && words[lo].size() == depth) {
    trie.nodes[node].word = static_cast<std::uint32_t>(lo);
    ++lo;  // sorted: the word that ends here comes first
  }
  if (lo == hi) return;
  std::uint16_t count = 0;
  for (std::size_t i = lo; i < hi;) {
    const char c = words[i][depth];
    while (i < hi && words[i][depth] == c) ++i;
    ++count;
  }
  const auto first = static_cast<std::uint32_t>(trie.nodes.size());
  trie.nodes[node].first_child = first;
  trie.nodes[node].child_count = count;
  trie.nodes.resize(trie.nodes.size() + count);
  std::uint32_t child = first;
  for (std::size_t i = lo; i < hi; ++child) {
    const char c = words[i][depth];
    const std::size_t from = i;
    while (i < hi && words[i][depth] == c) ++i;
    trie.nodes[child].letter = c;
    AddChildren(trie, child, words, from, i, depth + 1);
  }
}

}  // namespace

WordTrie BuildWordTrie(const WordList& sorted_words) {
  WordTrie trie;
  trie.nodes.reserve(sorted_words.size() * 3);
  trie.nodes.emplace_back();
  AddChildren(trie, 0, sorted_words, 0, sorted_words.size(), 0);
  trie.nodes.shrink_to_fit();
  return trie;
}

}  // namespace dictionary_tool::suggest

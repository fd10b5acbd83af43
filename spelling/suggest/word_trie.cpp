#include "spelling/suggest/word_trie.h"

#include <atomic>

namespace dictionary_tool::suggest {
namespace {

// The children of `node` from the words [lo, hi) that share their first
// `depth` characters; all of them are at least `depth` long.
void AddChildren(WordTrie& trie, std::uint32_t node, const WordList& words, std::size_t lo,
                 std::size_t hi, std::size_t depth) {
  if (lo < hi && words[lo].size() == depth) {
    trie.own[node].word = static_cast<std::uint32_t>(lo);
    ++lo;  // sorted: the word that ends here comes first
  }
  if (lo == hi) return;
  std::uint16_t count = 0;
  for (std::size_t i = lo; i < hi;) {
    const char c = words[i][depth];
    while (i < hi && words[i][depth] == c) ++i;
    ++count;
  }
  const auto first = static_cast<std::uint32_t>(trie.own.size());
  trie.own[node].first_child = first;
  trie.own[node].child_count = count;
  trie.own.resize(trie.own.size() + count);
  std::uint32_t child = first;
  for (std::size_t i = lo; i < hi; ++child) {
    const char c = words[i][depth];
    const std::size_t from = i;
    while (i < hi && words[i][depth] == c) ++i;
    trie.own[child].letter = c;
    AddChildren(trie, child, words, from, i, depth + 1);
  }
}

}  // namespace

WordTrie BuildWordTrie(const WordList& sorted_words, const WordList::Share& share) {
  WordTrie trie;
  const std::size_t n = sorted_words.size();
  if (!share || n < (std::size_t{1} << 15)) {
    trie.own.reserve(n * 3);
    trie.own.emplace_back();
    AddChildren(trie, 0, sorted_words, 0, n, 0);
    trie.own.shrink_to_fit();
    trie.nodes = trie.own;
    return trie;
  }
  // The root and its children here; each child's tree apart, its node 0
  // the child itself; then the trees one after the other behind the
  // children, their node numbers moved by where they land.
  trie.own.emplace_back();
  std::size_t lo = 0;
  if (sorted_words[0].empty()) {
    trie.own[0].word = 0;
    lo = 1;
  }
  std::vector<std::size_t> group{lo};
  for (std::size_t i = lo; i < n;) {
    const char c = sorted_words[i][0];
    while (i < n && sorted_words[i][0] == c) ++i;
    group.push_back(i);
  }
  const std::size_t count = group.size() - 1;
  std::vector<WordTrie> parts(count);
  std::atomic<std::size_t> next{0};
  share(8, [&](std::size_t) {
    for (std::size_t g; (g = next.fetch_add(1)) < count;) {
      WordTrie& part = parts[g];
      part.own.reserve((group[g + 1] - group[g]) * 3);
      part.own.emplace_back();
      part.own[0].letter = sorted_words[group[g]][0];
      AddChildren(part, 0, sorted_words, group[g], group[g + 1], 1);
    }
  });
  trie.own[0].first_child = count == 0 ? 0 : 1;
  trie.own[0].child_count = static_cast<std::uint16_t>(count);
  std::size_t total = 1 + count;
  std::vector<std::uint32_t> base(count);
  for (std::size_t g = 0; g < count; ++g) {
    base[g] = static_cast<std::uint32_t>(total - 1);  // local node j > 0 lands at base + j
    total += parts[g].own.size() - 1;
  }
  trie.own.resize(total);
  share(8, [&](std::size_t job) {
    for (std::size_t g = job; g < count; g += 8) {
      const std::vector<TrieNode>& from = parts[g].own;
      const auto move = [&](TrieNode node) {
        if (node.child_count != 0) node.first_child += base[g];
        return node;
      };
      trie.own[1 + g] = move(from[0]);
      for (std::size_t j = 1; j < from.size(); ++j) trie.own[base[g] + j] = move(from[j]);
    }
  });
  trie.nodes = trie.own;
  return trie;
}

}  // namespace dictionary_tool::suggest

#include "spelling/suggest/word_trie.h"

#include <algorithm>
#include <atomic>

namespace dictionary_tool::suggest {
namespace {

// A tree laid out breadth first: the nodes level by level, the children of
// each node side by side after those of the nodes before it on its level.
// (An index file holds the nodes so, and its reader checks them in one
// pass.) Built from the root down, the nodes themselves the queue.
struct Levels {
  std::vector<TrieNode> nodes;
  std::vector<std::uint32_t> starts;  // where each level begins; the last: the end
};

// The tree under a node that stands for the words [lo, hi), which share
// their first `depth` characters (all are at least that long).
Levels BuildLevels(const WordList& words, std::size_t lo, std::size_t hi, std::size_t depth, char letter) {
  struct Range {
    std::uint32_t lo, hi;
  };
  Levels t;
  std::vector<Range> ranges;
  t.nodes.reserve((hi - lo) * 3);
  ranges.reserve((hi - lo) * 3);
  t.nodes.emplace_back();
  t.nodes[0].letter = letter;
  ranges.push_back({static_cast<std::uint32_t>(lo), static_cast<std::uint32_t>(hi)});
  std::size_t level_end = 1;
  t.starts.push_back(0);
  for (std::size_t k = 0; k < t.nodes.size(); ++k) {
    if (k == level_end) {
      t.starts.push_back(static_cast<std::uint32_t>(k));
      level_end = t.nodes.size();
      ++depth;
    }
    std::uint32_t from = ranges[k].lo;
    const std::uint32_t to = ranges[k].hi;
    if (from < to && words[from].size() == depth) {
      t.nodes[k].word = from;  // sorted: the word that ends here comes first
      ++from;
    }
    if (from == to) continue;
    const auto first = static_cast<std::uint32_t>(t.nodes.size());
    std::uint16_t count = 0;
    for (std::uint32_t i = from; i < to; ++count) {
      const char c = words[i][depth];
      const std::uint32_t begin = i;
      while (i < to && words[i][depth] == c) ++i;
      TrieNode child;
      child.letter = c;
      t.nodes.push_back(child);
      ranges.push_back({begin, i});
    }
    t.nodes[k].first_child = first;
    t.nodes[k].child_count = count;
  }
  t.starts.push_back(static_cast<std::uint32_t>(t.nodes.size()));
  return t;
}

}  // namespace

WordTrie BuildWordTrie(const WordList& sorted_words, const WordList::Share& share) {
  WordTrie trie;
  const std::size_t n = sorted_words.size();
  if (!share || n < (std::size_t{1} << 15)) {
    trie.own = BuildLevels(sorted_words, 0, n, 0, 0).nodes;
    trie.own.shrink_to_fit();
    trie.nodes = trie.own;
    return trie;
  }
  // The root and its children here; each child's tree apart (its level 0
  // the child itself); then level by level, the trees' nodes of a level
  // one tree after the other, their numbers moved by where they land.
  std::size_t lo = 0;
  trie.own.emplace_back();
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
  std::vector<Levels> parts(count);
  std::atomic<std::size_t> next{0};
  share(8, [&](std::size_t) {
    for (std::size_t g; (g = next.fetch_add(1)) < count;)
      parts[g] = BuildLevels(sorted_words, group[g], group[g + 1], 1, sorted_words[group[g]][0]);
  });
  trie.own[0].first_child = count == 0 ? 0 : 1;
  trie.own[0].child_count = static_cast<std::uint16_t>(count);
  std::size_t levels = 0;
  for (const Levels& p : parts) levels = std::max(levels, p.starts.size() - 1);
  // place[j][g]: where tree g's level j begins in the whole.
  std::vector<std::vector<std::uint32_t>> place(levels + 1, std::vector<std::uint32_t>(count, 0));
  std::uint32_t at = 1;
  for (std::size_t j = 0; j < levels; ++j) {
    for (std::size_t g = 0; g < count; ++g) {
      place[j][g] = at;
      if (j + 1 < parts[g].starts.size()) at += parts[g].starts[j + 1] - parts[g].starts[j];
    }
  }
  for (std::size_t g = 0; g < count; ++g) place[levels][g] = at;
  trie.own.resize(at);
  next = 0;
  share(8, [&](std::size_t) {
    for (std::size_t g; (g = next.fetch_add(1)) < count;) {
      const Levels& p = parts[g];
      for (std::size_t j = 0; j + 1 < p.starts.size(); ++j) {
        for (std::uint32_t x = p.starts[j]; x < p.starts[j + 1]; ++x) {
          TrieNode node = p.nodes[x];
          if (node.child_count != 0) node.first_child = place[j + 1][g] + (node.first_child - p.starts[j + 1]);
          trie.own[place[j][g] + (x - p.starts[j])] = node;
        }
      }
    }
  });
  trie.nodes = trie.own;
  return trie;
}

}  // namespace dictionary_tool::suggest

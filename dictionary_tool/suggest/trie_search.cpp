#include "dictionary_tool/suggest/trie_search.h"

#include <algorithm>
#include <array>

#include "dictionary/word_coding.h"

namespace dictionary_tool::suggest {
namespace {

constexpr std::size_t kMaxTyped = dictionary::kMaxWordLength;
// A dictionary word is no longer than the format stores, plus slack for
// words longer than typed.
constexpr std::size_t kMaxDepth = dictionary::kMaxWordLength + 2;
using Row = std::array<int, kMaxTyped + 1>;

struct Typed {
  std::string_view w;
  std::array<int, kMaxTyped + 1> del{};  // del[i]: the typed letter i - 1 is one too many
  Typed(const EditCosts& costs, std::string_view word) : w(word.substr(0, kMaxTyped)) {
    for (std::size_t i = 1; i <= w.size(); ++i)
      del[i] = costs.Delete(w[i - 1], i >= 2 ? w[i - 2] : '\0', i < w.size() ? w[i] : '\0');
  }
};

// Row j of the distance table (candidate letters 1..j) from rows j - 1 and
// j - 2; returns its smallest value.
int NextRow(const EditCosts& costs, const Typed& t, const Row* before2, const Row& before, char letter,
            char letter_before, Row& row) {
  const std::size_t n = t.w.size();
  const int insert = costs.Insert(letter, letter_before);
  row[0] = before[0] + insert;
  int least = row[0];
  for (std::size_t i = 1; i <= n; ++i) {
    int v = std::min(before[i] + insert, row[i - 1] + t.del[i]);
    v = std::min(v, before[i - 1] + costs.Substitute(t.w[i - 1], letter));
    if (before2 != nullptr && i >= 2 && t.w[i - 1] == letter_before && t.w[i - 2] == letter &&
        letter != letter_before)
      v = std::min(v, (*before2)[i - 2] + costs.Transpose());
    row[i] = v;
    least = std::min(least, v);
  }
  return least;
}

struct Walk {
  const WordTrie& trie;
  const EditCosts& costs;
  const Typed& typed;
  int limit;
  std::vector<NearWord>& out;
  std::array<Row, kMaxDepth + 1> rows{};
  std::array<int, kMaxDepth + 1> least{};
  std::array<char, kMaxDepth + 1> path{};

  void Visit(std::uint32_t node, std::size_t depth) {
    const TrieNode& parent = trie.nodes[node];
    if (depth >= kMaxDepth) return;
    const std::size_t n = typed.w.size();
    for (std::uint32_t c = parent.first_child; c < parent.first_child + parent.child_count; ++c) {
      const TrieNode& child = trie.nodes[c];
      path[depth] = child.letter;
      const int row_least = NextRow(costs, typed, depth >= 1 ? &rows[depth - 1] : nullptr, rows[depth], child.letter,
                                    depth >= 1 ? path[depth - 1] : '\0', rows[depth + 1]);
      least[depth + 1] = row_least;
      if (child.word != kNoWord && rows[depth + 1][n] <= limit) out.push_back({child.word, rows[depth + 1][n]});
      // A swap reaches back two rows: the walk goes on while either row
      // could still lead to a word within the limit.
      if (row_least <= limit || least[depth] + costs.Transpose() <= limit) Visit(c, depth + 1);
    }
  }
};

Row FirstRow(const Typed& t) {
  Row row{};
  for (std::size_t i = 1; i <= t.w.size(); ++i) row[i] = row[i - 1] + t.del[i];
  return row;
}

}  // namespace

void FindNearWords(const WordTrie& trie, const EditCosts& costs, std::string_view typed, int limit,
                   std::vector<NearWord>& out) {
  if (trie.nodes.empty()) return;
  const Typed t(costs, typed);
  Walk walk{trie, costs, t, limit, out};
  walk.rows[0] = FirstRow(t);
  walk.least[0] = 0;
  walk.Visit(0, 0);
}

int WeightedDistance(const EditCosts& costs, std::string_view typed, std::string_view candidate) {
  const Typed t(costs, typed);
  candidate = candidate.substr(0, kMaxDepth);
  std::array<Row, 3> rows{};
  rows[0] = FirstRow(t);
  for (std::size_t j = 1; j <= candidate.size(); ++j) {
    NextRow(costs, t, j >= 2 ? &rows[(j - 2) % 3] : nullptr, rows[(j - 1) % 3], candidate[j - 1],
            j >= 2 ? candidate[j - 2] : '\0', rows[j % 3]);
  }
  return rows[candidate.size() % 3][t.w.size()];
}

}  // namespace dictionary_tool::suggest

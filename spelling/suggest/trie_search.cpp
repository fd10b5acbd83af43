#include "spelling/suggest/trie_search.h"

#include <algorithm>
#include <array>
#include <bit>
#include <memory>

#include "dictionary/word_coding.h"

namespace dictionary_tool::suggest {
namespace {

constexpr std::size_t kMaxTyped = dictionary::kMaxWordLength;
// A dictionary word is no longer than the format stores, plus slack for
// words longer than typed.
constexpr std::size_t kMaxDepth = dictionary::kMaxWordLength + 2;
using Row = std::array<int, kMaxTyped + 2>;
constexpr int kFar = 1 << 20;

}  // namespace

struct Typed {
  std::string_view w;
  std::array<int, kMaxTyped + 1> del{};  // del[i]: the typed letter i - 1 is one too many
  // sub[c][i]: letter c where the typed word has letter i
  std::array<std::array<std::uint8_t, kMaxTyped>, 256> sub;
  // at[c]: bit i set where the typed letter i - 1 is c
  std::array<std::uint64_t, 256> at{};
  std::size_t band;
  Typed(const EditCosts& costs, std::string_view word, int limit) : w(word.substr(0, kMaxTyped)) {
    for (std::size_t i = 1; i <= w.size(); ++i) {
      del[i] = costs.Delete(w[i - 1], i >= 2 ? w[i - 2] : '\0', i < w.size() ? w[i] : '\0');
      at[static_cast<unsigned char>(w[i - 1])] |= std::uint64_t{1} << i;
    }
    for (int c = 0; c < 256; ++c)
      for (std::size_t i = 0; i < w.size(); ++i)
        sub[c][i] = static_cast<std::uint8_t>(costs.Substitute(w[i], static_cast<char>(c)));
    band = static_cast<std::size_t>(limit / costs.CheapestInsertOrDelete()) + 1;
  }
};

namespace {

// Row j of the distance table (candidate letters 1..j) from rows j - 1 and
// j - 2; a value of kFar or more stands for "too far". True when the walk
// below it may still reach a word within the limit: a cell of the row is
// within it, or the letter may be the first of a swap that the next row
// completes.
bool NextRow(const EditCosts& costs, const Typed& t, const Row* before2, const Row& before, char letter,
             char letter_before, std::size_t j, int limit, Row& row) {
  const std::size_t n = t.w.size();
  const int insert = costs.Insert(letter, letter_before);
  const int swap = costs.Transpose();
  const auto& sub = t.sub[static_cast<unsigned char>(letter)];
  const std::uint64_t here = t.at[static_cast<unsigned char>(letter)];
  // Where the typed word has letter_before then letter... swapped: the
  // cells that a swap reaches.
  const std::uint64_t swaps = before2 != nullptr && letter != letter_before
                                  ? t.at[static_cast<unsigned char>(letter_before)] & (here << 1)
                                  : 0;
  // Cells further than the band from the diagonal cannot be within the
  // limit: every step off it costs at least the cheapest insert or delete.
  const std::size_t lo = j > t.band ? j - t.band : 0;
  const std::size_t hi = std::min(n, j + t.band);
  int least = kFar;
  if (lo == 0) {
    row[0] = before[0] + insert;
    least = row[0];
  } else {
    row[lo - 1] = kFar;
  }
  for (std::size_t i = lo == 0 ? 1 : lo; i <= hi; ++i) {
    int v = std::min(before[i] + insert, row[i - 1] + t.del[i]);
    v = std::min(v, before[i - 1] + sub[i - 1]);
    if ((swaps >> i) & 1) v = std::min(v, (*before2)[i - 2] + swap);
    row[i] = v;
    least = std::min(least, v);
  }
  if (hi < n) row[hi + 1] = kFar;
  if (least <= limit) return true;
  // The next row swaps this letter with the typed one after it: from the
  // cell two back of where this letter stands in the typed word.
  // (Cells left of the band hold nothing of this walk.)
  const std::uint64_t from = std::max<std::size_t>(lo, 2);
  for (std::uint64_t m = here & ~((std::uint64_t{1} << from) - 1); m != 0; m &= m - 1) {
    const auto i = static_cast<std::size_t>(std::countr_zero(m));
    if (before[i - 2] + swap <= limit) return true;
  }
  return false;
}

struct Walk {
  const WordTrie& trie;
  const EditCosts& costs;
  const Typed& typed;
  int limit;
  std::vector<NearWord>& out;
  std::array<Row, kMaxDepth + 1> rows{};
  std::array<char, kMaxDepth + 1> path{};

  void Visit(std::uint32_t node, std::size_t depth) {
    const TrieNode& parent = trie.nodes[node];
    if (depth >= kMaxDepth) return;
    const std::size_t n = typed.w.size();
    for (std::uint32_t c = parent.first_child; c < parent.first_child + parent.child_count; ++c) {
      const TrieNode& child = trie.nodes[c];
      path[depth] = child.letter;
      const bool go_on = NextRow(costs, typed, depth >= 1 ? &rows[depth - 1] : nullptr, rows[depth], child.letter,
                                 depth >= 1 ? path[depth - 1] : '\0', depth + 1, limit, rows[depth + 1]);
      // rows[..][n] holds this word's distance only when n lies in the band.
      if (child.word != kNoWord && depth + 1 + typed.band >= n && rows[depth + 1][n] <= limit)
        out.push_back({child.word, rows[depth + 1][n]});
      if (go_on) Visit(c, depth + 1);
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
  const auto t = std::make_unique<Typed>(costs, typed, limit);
  Walk walk{trie, costs, *t, limit, out};
  walk.rows[0] = FirstRow(*t);
  walk.Visit(0, 0);
}

DistanceFrom::DistanceFrom(const EditCosts& costs, std::string_view typed)
    : costs_(costs), typed_(std::make_unique<Typed>(costs, typed, kFar)) {}
DistanceFrom::~DistanceFrom() = default;

int DistanceFrom::To(std::string_view candidate) const {
  const Typed& t = *typed_;
  candidate = candidate.substr(0, kMaxDepth);
  std::array<Row, 3> rows{};
  rows[0] = FirstRow(t);
  for (std::size_t j = 1; j <= candidate.size(); ++j) {
    NextRow(costs_, t, j >= 2 ? &rows[(j - 2) % 3] : nullptr, rows[(j - 1) % 3], candidate[j - 1],
            j >= 2 ? candidate[j - 2] : '\0', j, kFar, rows[j % 3]);
  }
  return rows[candidate.size() % 3][t.w.size()];
}

}  // namespace dictionary_tool::suggest

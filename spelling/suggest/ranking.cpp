/*
 * Measures how far apart two sounds-like keys are, folds that distance into one score with the
 * spelling's, and sorts candidates by it.
 */
#include "spelling/suggest/ranking.h"

#include <algorithm>
#include <array>

namespace dictionary_tool::suggest {

int KeyDistance(std::string_view a, std::string_view b, int cap) {
  if (a.size() > b.size()) std::swap(a, b);
  // The distance is at least the difference in length, so a gap that reaches the cap needs no
  // table.
  if (static_cast<int>(b.size() - a.size()) >= cap) return cap;
  constexpr std::size_t kMax = 64;
  a = a.substr(0, kMax - 1);
  b = b.substr(0, kMax - 1);
  // Three rows taken in turn suffice, as a swap looks two rows back: "ab" against "ba" takes
  // d[0][0] + 1 = 1, not 2.
  std::array<std::array<int, kMax>, 3> d{};
  for (std::size_t i = 0; i <= a.size(); ++i) d[0][i] = static_cast<int>(i);
  for (std::size_t j = 1; j <= b.size(); ++j) {
    auto& row = d[j % 3];
    const auto& up = d[(j - 1) % 3];
    row[0] = static_cast<int>(j);
    for (std::size_t i = 1; i <= a.size(); ++i) {
      int v = std::min({up[i] + 1, row[i - 1] + 1, up[i - 1] + (a[i - 1] == b[j - 1] ? 0 : 1)});
      if (i >= 2 && j >= 2 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1]) v = std::min(v, d[(j - 2) % 3][i - 2] + 1);
      row[i] = v;
    }
  }
  return std::min(cap, d[b.size() % 3][a.size()]);
}

// A sound off weighs a fifth of a slip: the spelling tells more, the sound
// breaks its ties and brings far spellings in.
int Score(int spelling, int sound) { return spelling + 20 * sound; }

void SortRanked(std::vector<Ranked>& ranked) {
  std::sort(ranked.begin(), ranked.end(), [](const Ranked& x, const Ranked& y) {
    if (x.score != y.score) return x.score < y.score;
    if (x.spelling != y.spelling) return x.spelling < y.spelling;
    if (x.length_gap != y.length_gap) return x.length_gap < y.length_gap;
    // The word number settles full ties, so the order does not depend on std::sort, which is not
    // stable.
    return x.word < y.word;
  });
}

}  // namespace dictionary_tool::suggest

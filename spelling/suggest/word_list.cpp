#include "spelling/suggest/word_list.h"

#include <algorithm>
#include <numeric>

namespace dictionary_tool::suggest {

namespace {

// Byte by byte from the front (a radix sort): the words of [lo, hi) agree in
// their first `depth` bytes. Small ranges go by insertion.
void SortFrom(const WordList& words, std::uint32_t* order, std::uint32_t* spare, std::size_t lo, std::size_t hi,
              std::size_t depth) {
  if (hi - lo < 24) {
    for (std::size_t i = lo + 1; i < hi; ++i) {
      const std::uint32_t w = order[i];
      const std::string_view tail = words[w].substr(depth);
      std::size_t j = i;
      for (; j > lo && CompareBytes(words[order[j - 1]].substr(depth), tail) > 0; --j) order[j] = order[j - 1];
      order[j] = w;
    }
    return;
  }
  // Bucket 0: words that end here; bucket b + 1: byte b next.
  std::size_t count[258] = {};
  const auto bucket = [&](std::uint32_t w) {
    const std::string_view v = words[w];
    return v.size() == depth ? 0 : static_cast<std::size_t>(static_cast<unsigned char>(v[depth])) + 1;
  };
  for (std::size_t i = lo; i < hi; ++i) ++count[bucket(order[i]) + 1];
  for (std::size_t b = 1; b < 258; ++b) count[b] += count[b - 1];
  std::size_t start[257];
  for (std::size_t b = 0; b < 257; ++b) start[b] = count[b];
  for (std::size_t i = lo; i < hi; ++i) spare[lo + count[bucket(order[i])]++] = order[i];
  std::copy(spare + lo, spare + hi, order + lo);
  for (std::size_t b = 1; b < 257; ++b) {
    const std::size_t from = lo + start[b], to = lo + (b + 1 < 257 ? start[b + 1] : hi - lo);
    if (to - from > 1) SortFrom(words, order, spare, from, to, depth + 1);
  }
}

}  // namespace

std::vector<std::uint32_t> WordList::Order() const {
  std::vector<std::uint32_t> order(size()), spare(size());
  std::iota(order.begin(), order.end(), 0u);
  if (!order.empty()) SortFrom(*this, order.data(), spare.data(), 0, order.size(), 0);
  return order;
}

WordList WordList::SortedUnique() const {
  const std::vector<std::uint32_t> order = Order();
  WordList out;
  out.bytes_.reserve(bytes_.size());
  out.ends_.reserve(size());
  for (std::size_t k = 0; k < order.size(); ++k) {
    const std::string_view w = (*this)[order[k]];
    if (w.empty() || (k > 0 && w == (*this)[order[k - 1]])) continue;
    out.Add(w);
  }
  return out;
}

bool WordList::Contains(std::string_view word) const {
  std::size_t lo = 0, hi = size();
  while (lo < hi) {
    const std::size_t mid = lo + (hi - lo) / 2;
    const int c = CompareBytes((*this)[mid], word);
    if (c == 0) return true;
    if (c < 0) lo = mid + 1;
    else hi = mid;
  }
  return false;
}

}  // namespace dictionary_tool::suggest

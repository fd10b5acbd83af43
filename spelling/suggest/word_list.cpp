/*
 * Keeps words as one run of bytes plus the offset where each ends, and sorts them by moving word
 * numbers rather than the bytes. Reading goes through the shown views, which point at the list's
 * own storage or at a caller's, so whatever changes or moves the storage must set them again.
 * SortedUnique builds on Order, and its result is what Contains can search. Large lists split both
 * steps into jobs that write to separate ranges and so need no locks.
 */
#include "spelling/suggest/word_list.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstring>
#include <numeric>

namespace dictionary_tool::suggest {

namespace {

// Byte by byte from the front (a radix sort): the words of [lo, hi) agree in
// their first `depth` bytes. Small ranges go by insertion.
void SortFrom(const WordList& words, std::uint32_t* order, std::uint32_t* spare, std::uint16_t* buckets,
              std::size_t lo, std::size_t hi, std::size_t depth) {
  if (hi - lo < 24) {
    for (std::size_t i = lo + 1; i < hi; ++i) {
      const std::uint32_t w = order[i];
      const std::string_view tail = words[w].substr(depth);
      std::size_t j = i;
      // Stops at an equal word, so equal words keep their list order.
      for (; j > lo && CompareBytes(words[order[j - 1]].substr(depth), tail) > 0; --j) order[j] = order[j - 1];
      order[j] = w;
    }
    return;
  }
  // Bucket 0: words that end here; bucket b + 1: byte b next. Each word's
  // bucket is read once (the words lie all over), kept for the move.
  std::size_t count[258] = {};
  for (std::size_t i = lo; i < hi; ++i) {
    const std::string_view v = words[order[i]];
    buckets[i] = static_cast<std::uint16_t>(v.size() == depth ? 0 : static_cast<unsigned char>(v[depth]) + 1);
    // Counted one place up, so that the sums below turn count[b] into the start of bucket b:
    // buckets 0, 2, 2 give bucket 2 the start 1.
    ++count[buckets[i] + 1];
  }
  for (std::size_t b = 1; b < 258; ++b) count[b] += count[b - 1];
  std::size_t start[257];
  // The move below advances count, so the starts are kept apart for the recursion.
  for (std::size_t b = 0; b < 257; ++b) start[b] = count[b];
  for (std::size_t i = lo; i < hi; ++i) spare[lo + count[buckets[i]]++] = order[i];
  std::copy(spare + lo, spare + hi, order + lo);
  // Bucket 0 is left out: its words share their first `depth` bytes and end there, so they are
  // equal and already in list order.
  for (std::size_t b = 1; b < 257; ++b) {
    const std::size_t from = lo + start[b], to = lo + (b + 1 < 257 ? start[b + 1] : hi - lo);
    if (to - from > 1) SortFrom(words, order, spare, buckets, from, to, depth + 1);
  }
}

}  // namespace

WordList& WordList::operator=(const WordList& other) {
  if (this == &other) return *this;
  bytes_ = other.bytes_;
  ends_ = other.ends_;
  // Tells an owning list from a view. A copied list must show its own copy, while a copied view
  // goes on showing the caller's bytes.
  const bool own = other.shown_ends_.data() == other.ends_.data();
  if (own) {
    Show();
  } else {
    shown_bytes_ = other.shown_bytes_;
    shown_ends_ = other.shown_ends_;
  }
  return *this;
}

WordList& WordList::operator=(WordList&& other) noexcept {
  if (this == &other) return *this;
  // Read before the moves below, which change what other.ends_ points to.
  const bool own = other.shown_ends_.data() == other.ends_.data();
  const std::string_view bytes = other.shown_bytes_;
  const std::span<const std::uint32_t> ends = other.shown_ends_;
  bytes_ = std::move(other.bytes_);
  ends_ = std::move(other.ends_);
  if (own) {
    // The old view cannot be carried over: a short string lies inside the string object, so its
    // bytes change address when moved.
    Show();
  } else {
    shown_bytes_ = bytes;
    shown_ends_ = ends;
  }
  other.bytes_.clear();
  other.ends_.clear();
  other.Show();
  return *this;
}

void WordList::Append(const WordList& other) {
  const auto base = static_cast<std::uint32_t>(bytes_.size());
  bytes_.append(other.shown_bytes_);
  ends_.reserve(ends_.size() + other.size());
  // Ends count from the start of the block: after 2 bytes, ends 1 and 3 become 3 and 5. They are
  // 32 bits wide, which bounds the bytes a list can hold.
  for (const std::uint32_t e : other.shown_ends_) ends_.push_back(base + e);
  Show();
}

WordList WordList::View(std::string_view bytes, std::span<const std::uint32_t> ends) {
  WordList list;
  list.shown_bytes_ = bytes;
  list.shown_ends_ = ends;
  return list;
}

WordList WordList::Of(std::string bytes, std::vector<std::uint32_t> ends) {
  WordList list;
  list.bytes_ = std::move(bytes);
  list.ends_ = std::move(ends);
  list.Show();
  return list;
}

std::vector<std::uint32_t> WordList::Order(const Share& share) const {
  std::vector<std::uint32_t> order(size()), spare(size());
  std::vector<std::uint16_t> buckets(size());
  std::iota(order.begin(), order.end(), 0u);
  if (order.empty()) return order;
  if (!share || order.size() < (std::size_t{1} << 15)) {
    SortFrom(*this, order.data(), spare.data(), buckets.data(), 0, order.size(), 0);
    return order;
  }
  // The first byte on this thread, then each first byte's words apart.
  std::size_t start[258] = {};
  const auto bucket = [&](std::uint32_t w) {
    const std::string_view v = (*this)[w];
    return v.empty() ? 0 : static_cast<std::size_t>(static_cast<unsigned char>(v[0])) + 1;
  };
  for (const std::uint32_t w : order) ++start[bucket(w) + 1];
  for (std::size_t b = 1; b < 258; ++b) start[b] += start[b - 1];
  std::size_t fill[257];
  std::copy(start, start + 257, fill);
  for (const std::uint32_t w : order) spare[fill[bucket(w)]++] = w;
  order.swap(spare);
  // Starts at 1, since bucket 0 holds the empty words, which need no sorting.
  std::atomic<std::size_t> next{1};
  // Jobs draw the next first byte from the counter, so one with many words does not hold up the
  // rest. `share` must not return before its jobs are done, as they use this call's locals.
  share(8, [&](std::size_t) {
    for (std::size_t b; (b = next.fetch_add(1)) < 257;) {
      if (start[b + 1] - start[b] > 1) SortFrom(*this, order.data(), spare.data(), buckets.data(), start[b], start[b + 1], 1);
    }
  });
  return order;
}

WordList WordList::SortedUnique(const Share& share) const {
  const std::vector<std::uint32_t> order = Order(share);
  const std::size_t n = order.size();
  const auto kept = [&](std::size_t k) {
    const std::string_view w = (*this)[order[k]];
    // Compares with the word before in the order, not the last one kept, so a run can judge its
    // first word without waiting for the run before it.
    return !w.empty() && (k == 0 || w != (*this)[order[k - 1]]);
  };
  WordList out;
  if (!share || n < (std::size_t{1} << 15)) {
    out.bytes_.reserve(shown_bytes_.size());
    out.ends_.reserve(size());
    for (std::size_t k = 0; k < n; ++k) {
      if (!kept(k)) continue;
      out.bytes_.append((*this)[order[k]]);
      out.ends_.push_back(static_cast<std::uint32_t>(out.bytes_.size()));
    }
    out.Show();
    return out;
  }
  // Runs of the order apart: what each keeps and its bytes, then each
  // copied to where the runs before it end.
  constexpr std::size_t kRuns = 8;
  // Bytes rather than vector<bool>, whose packed bits would have neighbouring runs writing to the
  // same memory.
  std::vector<std::uint8_t> keep(n);
  std::array<std::size_t, kRuns + 1> words_before{}, bytes_before{};
  share(kRuns, [&](std::size_t r) {
    std::size_t count = 0, bytes = 0;
    for (std::size_t k = n * r / kRuns; k < n * (r + 1) / kRuns; ++k) {
      if (!kept(k)) continue;
      keep[k] = 1;
      ++count;
      bytes += (*this)[order[k]].size();
    }
    // Stored one place up, so that after the sums entry r holds what the runs before r keep: runs
    // keeping 3 and 2 words give 0, 3, 5.
    words_before[r + 1] = count;
    bytes_before[r + 1] = bytes;
  });
  for (std::size_t r = 1; r <= kRuns; ++r) {
    words_before[r] += words_before[r - 1];
    bytes_before[r] += bytes_before[r - 1];
  }
  out.bytes_.resize(bytes_before[kRuns]);
  out.ends_.resize(words_before[kRuns]);
  share(kRuns, [&](std::size_t r) {
    std::size_t at = bytes_before[r], j = words_before[r];
    for (std::size_t k = n * r / kRuns; k < n * (r + 1) / kRuns; ++k) {
      if (keep[k] == 0) continue;
      const std::string_view w = (*this)[order[k]];
      std::memcpy(out.bytes_.data() + at, w.data(), w.size());
      at += w.size();
      out.ends_[j++] = static_cast<std::uint32_t>(at);
    }
  });
  out.Show();
  return out;
}

// Halves the range by CompareBytes, so the list must be in that same unsigned byte order; an empty
// list gives false.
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

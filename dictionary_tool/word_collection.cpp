#include "dictionary_tool/word_collection.h"

#include <algorithm>
#include <array>

#include "dictionary/word_coding.h"
#include "dictionary_change/sort_record.h"

namespace dictionary_tool {
void WordCollection::Reserve(std::size_t list_bytes) {
  // A word of n letters and its line end give a record of about n / 2 + 3 bytes.
  bytes_.reserve(bytes_.size() + list_bytes / 2 + list_bytes / 8);
  records_.reserve(records_.size() + list_bytes / 8);
}

void WordCollection::Add(std::string_view word) {
  std::uint8_t record[dictionary_change::kSortRecordBuffer];
  const std::size_t size = dictionary_change::MakeSortRecord(word, record);
  const std::size_t coded = size - 3;
  std::uint64_t key = 0;
  for (std::size_t j = 0; j < 8; ++j) key = key << 8 | (j < coded ? record[3 + j] : 0u);
  records_.push_back({key, bytes_.size()});
  bytes_.insert(bytes_.end(), record, record + size);
}

void WordCollection::Sort() {
  // The bins first by counting, then each bin's coded forms by comparison:
  // much of the order comes from the bin at no comparison at all.
  const std::uint8_t* base = bytes_.data();
  const auto bin_of = [base](const Entry& e) { return base[e.start + 1] * 256u + base[e.start + 2]; };
  std::array<std::size_t, dictionary::kBinCount + 1> first{};
  for (const Entry& e : records_) ++first[bin_of(e) + 1];
  for (std::size_t b = 1; b < first.size(); ++b) first[b] += first[b - 1];
  std::vector<Entry> sorted(records_.size());
  std::array<std::size_t, dictionary::kBinCount> fill{};
  std::copy(first.begin(), first.end() - 1, fill.begin());
  for (const Entry& e : records_) sorted[fill[bin_of(e)]++] = e;
  const auto coded = [base](std::size_t s) {
    return std::string_view(reinterpret_cast<const char*>(base + s + 3), base[s] - 2u);
  };
  // A tie of the keys (forms alike in their first eight bytes, or padded
  // alike) compares the whole forms.
  for (std::size_t b = 0; b < dictionary::kBinCount; ++b) {
    const auto from = sorted.begin() + static_cast<std::ptrdiff_t>(first[b]);
    const auto to = sorted.begin() + static_cast<std::ptrdiff_t>(first[b + 1]);
    std::sort(from, to, [&](const Entry& x, const Entry& y) {
      return x.key != y.key ? x.key < y.key : coded(x.start) < coded(y.start);
    });
  }
  records_ = std::move(sorted);
  next_ = 0;
}

const std::uint8_t* WordCollection::Next() {
  if (next_ == records_.size()) return nullptr;
  // The records lie in the order of the lists, the merge wants them in the
  // order of the sort: fetched from memory well before they are wanted, so
  // that the waits overlap instead of coming one after another.
  constexpr std::size_t kAhead = 24;
  if (next_ + kAhead < records_.size()) __builtin_prefetch(bytes_.data() + records_[next_ + kAhead].start);
  return bytes_.data() + records_[next_++].start;
}

}  // namespace dictionary_tool

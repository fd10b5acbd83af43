#include "dictionary_tool/word_collection.h"

#include <algorithm>
#include <array>
#include <system_error>
#include <thread>

#include "dictionary/word_coding.h"
#include "dictionary_change/sort_record.h"
#include "dictionary_tool/plain_paths.h"

namespace dictionary_tool {

void WordCollection::Part::Reserve(std::size_t list_bytes) {
  // A word of n letters and its line end give a record of about n / 2 + 3 bytes.
  bytes_.reserve(bytes_.size() + list_bytes / 2 + list_bytes / 8);
  records_.reserve(records_.size() + list_bytes / 8);
}

void WordCollection::Part::Add(std::string_view word) {
  std::uint8_t record[dictionary_change::kSortRecordBuffer];
  const std::size_t size = dictionary_change::MakeSortRecord(word, record);
  const std::size_t coded = size - 3;
  std::uint64_t key = 0;
  for (std::size_t j = 0; j < 8; ++j) key = key << 8 | (j < coded ? record[3 + j] : 0u);
  records_.push_back({key, bytes_.size()});
  bytes_.insert(bytes_.end(), record, record + size);
}

std::size_t WordCollection::Size() const {
  std::size_t n = 0;
  for (const Part& p : parts_) n += p.Size();
  return n;
}

void WordCollection::Sort() {
  // The bins first by counting, then each bin's coded forms by comparison:
  // much of the order comes from the bin at no comparison at all. Within a
  // bin the order of the parts is kept up to the sort, which decides alike
  // whatever the order it is given.
  const auto bin_of = [](const std::uint8_t* r) { return r[1] * 256u + r[2]; };
  std::array<std::size_t, dictionary::kBinCount + 1> first{};
  for (const Part& p : parts_)
    for (const Part::Entry& e : p.records_) ++first[bin_of(p.bytes_.data() + e.start) + 1];
  for (std::size_t b = 1; b < first.size(); ++b) first[b] += first[b - 1];
  const std::size_t total = first[dictionary::kBinCount];
  sorted_.assign(total, Sorted{});
  {
    std::array<std::size_t, dictionary::kBinCount> fill{};
    std::copy(first.begin(), first.end() - 1, fill.begin());
    for (Part& p : parts_) {
      for (const Part::Entry& e : p.records_) {
        const std::uint8_t* r = p.bytes_.data() + e.start;
        sorted_[fill[bin_of(r)]++] = Sorted{e.key, r};
      }
      p.records_ = {};  // given back as soon as it is copied
    }
  }
  const auto coded = [](const std::uint8_t* r) {
    return std::string_view(reinterpret_cast<const char*>(r + 3), r[0] - 2u);
  };
  // A tie of the keys (forms alike in their first eight bytes, or padded
  // alike) compares the whole forms.
  const auto sort_bins = [&](std::size_t from_bin, std::size_t to_bin) {
    for (std::size_t b = from_bin; b < to_bin; ++b) {
      const auto from = sorted_.begin() + static_cast<std::ptrdiff_t>(first[b]);
      const auto to = sorted_.begin() + static_cast<std::ptrdiff_t>(first[b + 1]);
      std::sort(from, to, [&](const Sorted& x, const Sorted& y) {
        return x.key != y.key ? x.key < y.key : coded(x.record) < coded(y.record);
      });
    }
  };
  // The bins are sorted apart from one another, so they share out among
  // threads in runs of about equal numbers of words; the order is the same.
  const unsigned threads = WorkerThreads(total, kThreadedRecords);
  std::vector<std::thread> workers;
  std::size_t from_bin = 0;
  for (unsigned t = 1; t < threads; ++t) {
    const std::size_t goal = total * t / threads;
    std::size_t to_bin = from_bin;
    while (to_bin < dictionary::kBinCount && first[to_bin + 1] <= goal) ++to_bin;
    try {
      workers.emplace_back(sort_bins, from_bin, to_bin);
    } catch (const std::system_error&) {
      sort_bins(from_bin, to_bin);  // no thread to be had: here, then
    }
    from_bin = to_bin;
  }
  sort_bins(from_bin, dictionary::kBinCount);
  for (std::thread& w : workers) w.join();
  next_ = 0;
}

const std::uint8_t* WordCollection::Next() {
  if (next_ == sorted_.size()) return nullptr;
  // The records lie in the order of the lists, the merge wants them in the
  // order of the sort: fetched from memory well before they are wanted, so
  // that the waits overlap instead of coming one after another.
  constexpr std::size_t kAhead = 24;
  if (next_ + kAhead < sorted_.size()) __builtin_prefetch(sorted_[next_ + kAhead].record);
  return sorted_[next_++].record;
}

}  // namespace dictionary_tool

#include "qvdict/word_collection.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>

#include "dictionary/main_dict_format.h"
#include "dictionary/word_coding.h"
#include "dictionary_change/sort_record.h"

namespace dictionary_tool {
namespace {

using BinCounts = std::array<std::size_t, dictionary::kBinCount + 1>;

unsigned BinOf(const std::uint8_t* record) { return record[1] * 256u + record[2]; }

std::uint64_t KeyOf(const std::uint8_t* record) {
  const std::size_t coded = record[0] - 2u;
  std::uint64_t key = 0;
  for (std::size_t j = 0; j < 8; ++j) key = key << 8 | (j < coded ? record[3 + j] : 0u);
  return key;
}

}  // namespace

void WordCollection::Part::Reserve(std::size_t list_bytes) {
  // A word of n letters and its line end give a record of about n / 2 + 3 bytes.
  bytes_.reserve(bytes_.size() + list_bytes / 2 + list_bytes / 8);
}

bool WordCollection::Part::Add(std::string_view word) {
  std::uint8_t record[dictionary_change::kSortRecordBuffer];
  const std::size_t size = dictionary_change::MakeSortRecord(word, record);
  bytes_.insert(bytes_.end(), record, record + size);
  ++count_;
  return size - 3 <= dictionary::kMaxStoredCodedLength;
}

std::size_t WordCollection::Size() const {
  std::size_t n = 0;
  for (const Part& p : parts_) n += p.Size();
  return n;
}

void WordCollection::Sort(WorkerThreads& workers) {
  // The bins first by counting, then each bin's coded forms by comparison:
  // much of the order comes from the bin at no comparison at all. Each part
  // counts and places its own records, in a bin after those of the parts
  // before; the sort within a bin decides alike whatever order it is given.
  const std::size_t total = Size();
  const unsigned threads = workers.For(total, kThreadedRecords);
  const std::size_t n_parts = parts_.size();
  const auto counts = std::make_unique<BinCounts[]>(n_parts);
  const auto each_part = [&](const auto& work) {
    if (threads == 1) {
      for (std::size_t p = 0; p < n_parts; ++p) work(p);
    } else {
      workers.SideBySide(n_parts, work);
    }
  };
  const auto walk = [this](std::size_t p, const auto& visit) {
    const std::vector<std::uint8_t>& bytes = parts_[p].bytes_;
    for (std::size_t at = 0; at < bytes.size(); at += bytes[at] + 1u) visit(bytes.data() + at);
  };
  const auto sizes = std::make_unique<BinCounts[]>(n_parts);  // bytes of each bin's records
  each_part([&](std::size_t p) {
    BinCounts& c = counts[p];
    BinCounts& z = sizes[p];
    c.fill(0);
    z.fill(0);
    walk(p, [&](const std::uint8_t* r) {
      ++c[BinOf(r)];
      z[BinOf(r)] += r[0] + 1u;
    });
  });
  BinCounts bin_bytes{};
  for (std::size_t p = 0; p < n_parts; ++p)
    for (std::size_t b = 0; b < dictionary::kBinCount; ++b) bin_bytes[b] += sizes[p][b];
  BinCounts first{};
  std::size_t at = 0;
  for (std::size_t b = 0; b < dictionary::kBinCount; ++b) {
    first[b] = at;
    for (std::size_t p = 0; p < n_parts; ++p) {
      const std::size_t n = counts[p][b];
      counts[p][b] = at;  // from now on: where the part's records of bin b go
      at += n;
    }
  }
  first[dictionary::kBinCount] = at;
  sorted_.resize(total);
  each_part([&](std::size_t p) {
    BinCounts& fill = counts[p];
    walk(p, [&](const std::uint8_t* r) { sorted_[fill[BinOf(r)]++] = Sorted{KeyOf(r), r}; });
  });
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
  // threads in runs of about equal numbers of words.
  std::array<std::size_t, kMostWorkerThreads + 1> edges{};
  for (unsigned t = 1; t < threads; ++t) {
    const std::size_t goal = total * t / threads;
    std::size_t bin = edges[t - 1];
    while (bin < dictionary::kBinCount && first[bin + 1] <= goal) ++bin;
    edges[t] = bin;
  }
  edges[threads] = dictionary::kBinCount;
  // Each run of bins, once sorted, is gathered into a block of its own in
  // the order of the sort, so that the merge reads its records one after
  // the other, not all over memory.
  runs_.assign(threads, {});
  const auto sort_and_gather = [&](std::size_t t) {
    sort_bins(edges[t], edges[t + 1]);
    const auto from = sorted_.begin() + static_cast<std::ptrdiff_t>(first[edges[t]]);
    const auto to = sorted_.begin() + static_cast<std::ptrdiff_t>(first[edges[t + 1]]);
    std::size_t size = 0;
    for (std::size_t b = edges[t]; b < edges[t + 1]; ++b) size += bin_bytes[b];
    std::vector<std::uint8_t>& run = runs_[t];
    run.resize(size);
    std::size_t at = 0;
    // The records are fetched well ahead, so that the waits for memory
    // overlap instead of coming one after another.
    constexpr std::ptrdiff_t kAhead = 16;
    for (auto i = from; i != to; ++i) {
      if (to - i > kAhead) __builtin_prefetch(i[kAhead].record);
      std::memcpy(run.data() + at, i->record, i->record[0] + 1u);
      at += i->record[0] + 1u;
    }
  };
  if (threads == 1) {
    sort_and_gather(0);
  } else {
    workers.SideBySide(threads, sort_and_gather);
  }
  sorted_ = {};
  parts_.clear();
  run_ = 0;
  at_ = 0;
}

const std::uint8_t* WordCollection::Next() {
  while (run_ < runs_.size() && at_ == runs_[run_].size()) {
    runs_[run_] = {};  // read: given back
    ++run_;
    at_ = 0;
  }
  if (run_ == runs_.size()) return nullptr;
  const std::uint8_t* record = runs_[run_].data() + at_;
  at_ += record[0] + 1u;
  return record;
}

bool WordCollection::AnyRecord(const std::function<bool(const std::uint8_t* record)>& test) const {
  for (std::size_t run = run_, at = at_; run < runs_.size(); ++run, at = 0)
    for (const std::vector<std::uint8_t>& bytes = runs_[run]; at < bytes.size(); at += bytes[at] + 1u)
      if (test(bytes.data() + at)) return true;
  return false;
}

}  // namespace dictionary_tool

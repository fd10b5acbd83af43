#include "dictionary_tool/word_collection.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "dictionary/word_coding.h"

namespace dictionary_tool {
namespace {

// As a work file holds it: the coded form after the bin, at most 48 bytes.
constexpr std::size_t kRecordCodedLength = 48;

}  // namespace

void WordCollection::Add(std::string_view word) {
  std::uint8_t record[3 + dictionary::kMaxCodedLength];
  const int bin = dictionary::WordBin(word);
  std::size_t coded = dictionary::EncodeWord(word, record + 3);
  if (coded > kRecordCodedLength) coded = kRecordCodedLength;
  record[0] = static_cast<std::uint8_t>(coded + 2);
  record[1] = static_cast<std::uint8_t>(bin >> 8);
  record[2] = static_cast<std::uint8_t>(bin & 0xFF);
  starts_.push_back(bytes_.size());
  bytes_.insert(bytes_.end(), record, record + coded + 3);
}

void WordCollection::Sort() {
  // The bins first by counting, then each bin's coded forms by comparison:
  // most of the order comes from the bin at no comparison at all.
  std::array<std::size_t, dictionary::kBinCount + 1> first{};
  for (const std::size_t s : starts_) ++first[bytes_[s + 1] * 256u + bytes_[s + 2] + 1];
  for (std::size_t b = 1; b < first.size(); ++b) first[b] += first[b - 1];
  std::vector<std::size_t> sorted(starts_.size());
  std::array<std::size_t, dictionary::kBinCount> fill{};
  std::copy(first.begin(), first.end() - 1, fill.begin());
  for (const std::size_t s : starts_) sorted[fill[bytes_[s + 1] * 256u + bytes_[s + 2]]++] = s;
  const std::uint8_t* base = bytes_.data();
  const auto coded = [base](std::size_t s) {
    return std::string_view(reinterpret_cast<const char*>(base + s + 3), base[s] - 2u);
  };
  for (std::size_t b = 0; b < dictionary::kBinCount; ++b) {
    const auto from = sorted.begin() + static_cast<std::ptrdiff_t>(first[b]);
    const auto to = sorted.begin() + static_cast<std::ptrdiff_t>(first[b + 1]);
    std::sort(from, to, [&](std::size_t x, std::size_t y) { return coded(x) < coded(y); });
  }
  starts_ = std::move(sorted);
  next_ = 0;
}

const std::uint8_t* WordCollection::Next() {
  if (next_ == starts_.size()) return nullptr;
  return bytes_.data() + starts_[next_++];
}

}  // namespace dictionary_tool

// A word as a sort record, the form the words are sorted in before the
// merge: a length byte L, the bin's high and low byte (so that byte order is
// bin order), then the coded form, cut to 48 bytes.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "dictionary/word_coding.h"

namespace dictionary_change {

inline constexpr std::size_t kMaxSortRecordLength = 50;  // after the length byte
inline constexpr std::size_t kMaxSortRecordCodedLength = kMaxSortRecordLength - 2;
// Room for a record while it is made: the whole coded form before the cut.
inline constexpr std::size_t kSortRecordBuffer = 3 + dictionary::kMaxCodedLength;

// Writes the record into `record` (kSortRecordBuffer bytes) and returns its
// size, length byte included.
inline std::size_t MakeSortRecord(std::string_view word, std::uint8_t* record) {
  int bin = 0;
  std::size_t coded = dictionary::EncodeWordAndBin(word, record + 3, bin);
  if (coded > kMaxSortRecordCodedLength) coded = kMaxSortRecordCodedLength;
  record[0] = static_cast<std::uint8_t>(coded + 2);
  record[1] = static_cast<std::uint8_t>(bin >> 8);
  record[2] = static_cast<std::uint8_t>(bin & 0xFF);
  return coded + 3;
}

}  // namespace dictionary_change

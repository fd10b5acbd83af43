// The words of a run held in memory as sort records (the bin and the coded
// form, cut as the work files cut it), sorted into dictionary order for the
// merge: there is no limit on their number but memory.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "dictionary_change/dictionary_merge.h"

namespace dictionary_tool {

class WordCollection : public dictionary_change::SortedRecords {
 public:
  // Room for about this many bytes of word lists, taken at once.
  void Reserve(std::size_t list_bytes);
  // False when the word's coded form is too long to store: the writer
  // passes over it, as it does in qvlex's merge.
  bool Add(std::string_view word);
  // Into dictionary order: by bin, then by coded form; then Next from the first.
  void Sort();
  const std::uint8_t* Next() override;
  std::size_t Size() const { return records_.size(); }

 private:
  // A record's place, and its first eight coded bytes as a number (high byte
  // first), which decides most comparisons at once.
  struct Entry {
    std::uint64_t key;
    std::size_t start;
  };
  std::vector<std::uint8_t> bytes_;  // the records one after the other
  std::vector<Entry> records_;
  std::size_t next_ = 0;
};

}  // namespace dictionary_tool

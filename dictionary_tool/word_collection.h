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
  void Add(std::string_view word);
  // Into dictionary order: by bin, then by coded form; then Next from the first.
  void Sort();
  const std::uint8_t* Next() override;
  std::size_t Size() const { return starts_.size(); }

 private:
  std::vector<std::uint8_t> bytes_;   // the records one after the other
  std::vector<std::size_t> starts_;   // where each record starts
  std::size_t next_ = 0;
};

}  // namespace dictionary_tool

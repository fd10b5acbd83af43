// The words of a run held in memory as sort records (the bin and the coded
// form, cut as the work files cut it), sorted into dictionary order for the
// merge: there is no limit on their number but memory.
#pragma once
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <string_view>
#include <vector>

#include "dictionary_change/dictionary_merge.h"
#include "spelling/worker_threads.h"

namespace dictionary_tool {

class WordCollection : public dictionary_change::SortedRecords {
 public:
  // A share of the words that one thread fills while others fill theirs:
  // the records one after the other.
  class Part {
   public:
    // Room for about this many bytes of word lists, taken at once.
    void Reserve(std::size_t list_bytes);
    // False when the word's coded form is too long to store: the writer
    // passes over it, as it does in qvlex's merge.
    bool Add(std::string_view word);
    std::size_t Size() const { return count_; }

   private:
    friend class WordCollection;
    std::vector<std::uint8_t> bytes_;
    std::size_t count_ = 0;
  };

  // A new part, after the ones before in the order of the words; it stays
  // where it is while others are made.
  Part& NewPart() { return parts_.emplace_back(); }
  // The words of one thread: into the last part.
  void Reserve(std::size_t list_bytes) { Last().Reserve(list_bytes); }
  bool Add(std::string_view word) { return Last().Add(word); }
  // Into dictionary order: by bin, then by coded form; then Next from the
  // first. The parts are given back.
  void Sort(WorkerThreads& workers);
  const std::uint8_t* Next() override;
  // Whether a record not yet read meets `test`, in order, stopping at the
  // first that does; reads none of them for Next.
  bool AnyRecord(const std::function<bool(const std::uint8_t* record)>& test) const;
  // The words in the parts (before Sort).
  std::size_t Size() const;

  // From this many words on the sort takes more than one thread.
  static constexpr std::size_t kThreadedRecords = std::size_t{1} << 16;

 private:
  Part& Last() { return parts_.empty() ? NewPart() : parts_.back(); }
  // A record, and its first eight coded bytes as a number (high byte
  // first), which decides most comparisons at once.
  struct Sorted {
    std::uint64_t key;
    const std::uint8_t* record;
  };
  std::deque<Part> parts_;
  std::vector<Sorted> sorted_;
  // The records in the order of the sort, in runs of bins; Next reads from
  // run_, at_.
  std::vector<std::vector<std::uint8_t>> runs_;
  std::size_t run_ = 0, at_ = 0;
};

}  // namespace dictionary_tool

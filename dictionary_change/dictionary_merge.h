// The merge of a sorted word list with an old main dictionary into a new
// one, in one pass over both: an add keeps every old word and adds the new
// ones, a delete keeps the old words the list does not name, a conversion
// writes the list alone. The chain statistics are gathered on the way.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "dictionary/aux_dict_reader.h"
#include "dictionary/main_dict_reader.h"
#include "dictionary/main_dict_writer.h"
#include "dictionary_change/bin_statistics.h"

namespace dictionary_change {

enum class MergeMode { kAdd, kDelete, kConvert };

// Sort records in dictionary order (bin, then coded form): a length byte L,
// the bin's high and low byte, L - 2 bytes of coded form.
class SortedRecords {
 public:
  virtual ~SortedRecords() = default;
  // The next record; nullptr at the end (a record cut short or damaged ends
  // the list as well). Valid until the next call.
  virtual const std::uint8_t* Next() = 0;
  // The records Next would give next, as many as lie whole at hand, one
  // after another; empty where Next gives nullptr. Valid until the next call.
  virtual std::span<const std::uint8_t> NextRun();
};

class DictionaryMerge {
 public:
  // Without an old dictionary (old == nullptr, or a conversion) only the
  // list is written.
  DictionaryMerge(MergeMode mode, dictionary::MainDictReader* old, SortedRecords& list,
                  dictionary::MainDictWriter& writer);

  // Takes the first word of each stream; true when the list holds none.
  bool Start();
  // Merges to the end of both streams. progress is called after each step
  // that leaves the statistics' progress counter at a multiple of 32. False
  // when the writer refused a word as out of order (the old dictionary is
  // damaged) or could not write it (its WriteError tells why): the merge
  // stopped there.
  template <typename Progress>
  bool Run(Progress&& progress);

  const BinStatistics& Statistics() const { return stats_; }
  // Whether Run stopped at an old word whose coded form does not decode to
  // a word that codes to it again, in the bin of its chain: a damaged old
  // dictionary that the writer would take whole.
  bool OldWordDamaged() const { return old_word_damaged_; }
  // What was wrong with that word: "a word that does not decode", or "a word
  // filed under bin B that belongs to bin C" (it codes to itself, but its
  // bin is not that of the chain it was found in).
  std::string OldWordDamage() const;

 private:
  static constexpr int kUsedUp = 9999;  // above every bin: a used-up stream comes last

  // A stream's current word: the merge's own copy of the list's word, the
  // old dictionary reader's coded form.
  struct Stream {
    std::string_view word;
    int bin = 0;
  };

  void NextChangeWord();
  bool SameAsChangeWord(std::string_view word) const;
  // The change word made a copy of word.
  void TakeChangeWord(int bin, std::string_view word);
  template <typename Progress>
  bool WriteRestOfList(Progress& progress);
  void NextOldWord();
  bool Add(int bin, std::string_view word);
  // One step of the merge; false when a word was refused.
  bool Step();

  MergeMode mode_;
  dictionary::MainDictReader* old_;
  SortedRecords& list_;
  dictionary::MainDictWriter& writer_;
  Stream change_;
  // The change word outlives the records read after it: every repeat of it
  // is compared with it, however far the list's reader has moved on. A length
  // byte allows at most 253 bytes of word after the bin.
  std::uint8_t change_word_[253] = {};
  Stream old_word_;
  bool old_word_damaged_ = false;
  int damaged_chain_bin_ = -1;  // where that word was found
  int damaged_word_bin_ = -1;   // its own bin, when it codes to itself
  BinStatistics stats_;
};

template <typename Progress>
bool DictionaryMerge::Run(Progress&& progress) {
  while (change_.bin != kUsedUp || old_word_.bin != kUsedUp) {
    if (old_word_.bin == kUsedUp && !old_word_damaged_ && mode_ != MergeMode::kDelete) break;
    if (!Step() || old_word_damaged_) return false;
    if (stats_.progress % 32 == 0) progress();
  }
  return change_.bin == kUsedUp || WriteRestOfList(progress);
}

// The steps above for the list's words alone, the list's word not copied: a
// repeat is the writer's, while the writer holds the change word before (it
// took it, or it had it already); else the merge's own compare tells.
template <typename Progress>
bool DictionaryMerge::WriteRestOfList(Progress& progress) {
  using dictionary::AddResult;
  stats_.Count(change_.bin);
  AddResult added = writer_.AddWord(change_.bin, change_.word);
  if (added == AddResult::kOutOfOrder || added == AddResult::kWriteFailed) return false;
  bool writer_holds = added == AddResult::kAdded || added == AddResult::kRepeated;
  if (stats_.progress % 32 == 0) progress();
  for (std::span<const std::uint8_t> run = list_.NextRun(); !run.empty(); run = list_.NextRun()) {
    const std::uint8_t* const stop = run.data() + run.size();
    for (const std::uint8_t* record = run.data(); record != stop; record += std::size_t{record[0]} + 1) {
      if (record[0] < 2) {
        run = {};
        break;
      }
      const int bin = record[1] * 256 + record[2];
      const std::string_view word(reinterpret_cast<const char*>(record + 3), record[0] - 2u);
      // The records after this one may be read with it.
      const auto readable = static_cast<std::size_t>(stop - (record + 3));
      if (writer_holds) {
        added = writer_.AddWord(bin, word, readable);
        if (added == AddResult::kRepeated) continue;
      } else {
        if (SameAsChangeWord(word)) continue;
        added = writer_.AddWord(bin, word, readable);
      }
      if (added == AddResult::kOutOfOrder || added == AddResult::kWriteFailed) return false;
      stats_.Count(bin);
      writer_holds = added == AddResult::kAdded || added == AddResult::kRepeated;
      if (!writer_holds) TakeChangeWord(bin, word);
      if (stats_.progress % 32 == 0) progress();
    }
    if (run.empty()) break;
  }
  change_.word = dictionary::kEndMarker;
  change_.bin = kUsedUp;
  return true;
}

}  // namespace dictionary_change

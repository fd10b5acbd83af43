/*
 * Merges two streams, both ordered by bin and then coded form, into the writer: the list's records
 * and the old dictionary's words. Start must come first, as it loads one word from each. Every
 * Step then compares the two current words, writes or drops the lower one and refills only the
 * stream it came from, or both on a tie. A used-up stream carries bin 9999, so the other one
 * drains through the same comparisons.
 */
#include "dictionary_change/dictionary_merge.h"

#include "dictionary/aux_dict_reader.h"
#include "dictionary/byte_runs.h"
#include "dictionary/word_coding.h"

namespace dictionary_change {

std::span<const std::uint8_t> SortedRecords::NextRun() {
  const std::uint8_t* record = Next();
  if (record == nullptr) return {};
  // One record makes the whole run here, since a further call of Next may overwrite it; a length
  // byte of 5 gives 6 bytes, as it counts itself out.
  return {record, std::size_t{record[0]} + 1};
}

DictionaryMerge::DictionaryMerge(MergeMode mode, dictionary::MainDictReader* old, SortedRecords& list,
                                 dictionary::MainDictWriter& writer)
    : mode_(mode), old_(mode == MergeMode::kConvert ? nullptr : old), list_(list), writer_(writer) {}

bool DictionaryMerge::Start() {
  stats_ = BinStatistics{};
  // Bin 0 replaces a used-up mark left from before, which would make NextChangeWord return at
  // once.
  change_ = Stream{};
  old_word_ = Stream{};
  old_word_damaged_ = false;
  damaged_chain_bin_ = damaged_word_bin_ = -1;
  NextChangeWord();
  NextOldWord();
  return change_.bin == kUsedUp;
}

// Repeated records of the list are taken once: the next one that differs
// from the current change word becomes the change word.
void DictionaryMerge::NextChangeWord() {
  for (;;) {
    if (change_.bin == kUsedUp) return;
    const std::uint8_t* record = list_.Next();
    if (record == nullptr || record[0] < 2) {
      change_.word = dictionary::kEndMarker;
      change_.bin = kUsedUp;
      return;
    }
    // A record of 5, 2, 0 and three more bytes gives bin 2 * 256 + 0 = 512 and a coded form of
    // three bytes.
    const int bin = record[1] * 256 + record[2];
    const std::string_view word(reinterpret_cast<const char*>(record + 3), record[0] - 2u);
    if (SameAsChangeWord(word)) continue;
    TakeChangeWord(bin, word);
    return;
  }
}

bool DictionaryMerge::SameAsChangeWord(std::string_view word) const {
  return word.size() == change_.word.size() &&
         dictionary::CommonPrefix(reinterpret_cast<const std::uint8_t*>(word.data()),
                                  reinterpret_cast<const std::uint8_t*>(change_.word.data()),
                                  word.size()) == word.size();
}

void DictionaryMerge::TakeChangeWord(int bin, std::string_view word) {
  dictionary::CopyBytes(change_word_, reinterpret_cast<const std::uint8_t*>(word.data()), word.size());
  change_.bin = bin;
  change_.word = std::string_view(reinterpret_cast<const char*>(change_word_), word.size());
}

void DictionaryMerge::NextOldWord() {
  if (old_ == nullptr) {
    old_word_.word = dictionary::kEndMarker;
    old_word_.bin = kUsedUp;
    return;
  }
  for (;;) {
    if (!old_->NextWord()) {
      old_word_.bin = kUsedUp;
      return;
    }
    // A coded form that decodes to nothing is no word.
    if (old_->CurrentWord().empty()) continue;
    old_word_.word = old_->CodedForm();
    // The bin comes from the word, not from the chain it was found in; a word
    // that does not code to itself, or not to that chain's bin, is damage.
    std::uint8_t coded[dictionary::kMaxCodedLength];
    const std::size_t length = dictionary::EncodeWordAndBin(old_->CurrentWord(), coded, old_word_.bin);
    const bool codes_to_itself = std::string_view(reinterpret_cast<const char*>(coded), length) == old_word_.word;
    if (!codes_to_itself || old_word_.bin != old_->CurrentBin()) {
      old_word_damaged_ = true;
      damaged_chain_bin_ = old_->CurrentBin();
      // EncodeWordAndBin has put the word's own bin in old_word_.bin, so it is saved before the
      // used-up mark overwrites it; -1 tells OldWordDamage that the form did not code to itself.
      damaged_word_bin_ = codes_to_itself ? old_word_.bin : -1;
      old_word_.bin = kUsedUp;
    }
    return;
  }
}

std::string DictionaryMerge::OldWordDamage() const {
  if (damaged_word_bin_ < 0) return "a word that does not decode";
  return "a word filed under bin " + std::to_string(damaged_chain_bin_) + " that belongs to bin " +
         std::to_string(damaged_word_bin_);
}

bool DictionaryMerge::Add(int bin, std::string_view word) {
  const dictionary::AddResult added = writer_.AddWord(bin, word);
  // A repeat, or a word the writer passes over, is no failure: the merge goes on.
  return added != dictionary::AddResult::kOutOfOrder && added != dictionary::AddResult::kWriteFailed;
}

bool DictionaryMerge::Step() {
  const bool keep_new = mode_ != MergeMode::kDelete;
  if (old_word_.bin < change_.bin) {
    stats_.Count(old_word_.bin);
    if (!Add(old_word_.bin, old_word_.word)) return false;
    NextOldWord();
  } else if (old_word_.bin == change_.bin) {
    // string_view compares bytes as unsigned, so a coded byte 0x80 sorts after 0x7F.
    if (old_word_.word < change_.word) {
      if (!Add(old_word_.bin, old_word_.word)) return false;
      stats_.Count(old_word_.bin);
      NextOldWord();
    } else if (old_word_.word == change_.word) {
      // On a tie an add writes the word once, while a delete drops it by neither writing nor
      // counting it.
      if (mode_ == MergeMode::kAdd) {
        if (!Add(old_word_.bin, old_word_.word)) return false;
        stats_.Count(old_word_.bin);
      }
      NextOldWord();
      NextChangeWord();
    } else {
      if (mode_ == MergeMode::kAdd) {
        stats_.Count(change_.bin);
        if (!Add(change_.bin, change_.word)) return false;
      }
      NextChangeWord();
    }
  } else {
    // The old dictionary lacks this word, so a delete has nothing to remove and just moves the
    // list on.
    if (keep_new) {
      stats_.Count(change_.bin);
      if (!Add(change_.bin, change_.word)) return false;
    }
    NextChangeWord();
  }
  return true;
}

}  // namespace dictionary_change

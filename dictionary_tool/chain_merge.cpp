/*
 * Walks the bins of an old dictionary in rising order and merges each bin's chain with a sorted
 * list of words, adding them in kAdd mode and taking them out in any other. One cursor over the
 * list is shared by all bins and only moves forward, so the list must come ordered by bin and then
 * by coded word: an entry for a bin already passed would hold up all those behind it. Chains the
 * list doesn't touch are decoded too, which finds damage and tells whether their bytes can be
 * handed to the writer as they stand.
 */
#include "dictionary_tool/chain_merge.h"

#include <algorithm>
#include <string_view>

#include "dictionary/main_dict_decoder.h"
#include "dictionary/main_dict_format.h"
#include "dictionary_tool/tool_io.h"

namespace dictionary_tool {
namespace {

using dictionary_change::MergeMode;

// The list's words, repeats taken once, with a look at the bin of the next.
class ChangeWords {
 public:
  explicit ChangeWords(dictionary_change::SortedRecords& list) : list_(list) { Advance(); }
  bool AtEnd() const { return bin_ < 0; }
  int Bin() const { return bin_; }
  std::string_view Word() const { return {reinterpret_cast<const char*>(word_), length_}; }
  void Advance() {
    for (;;) {
      const std::uint8_t* record = list_.Next();
      // A record is a count byte, the bin in two bytes with the high one first, then the word. The
      // count takes in the bin bytes: 5 means a word of three bytes, and 255 gives the 252 that
      // word_ must hold. A count below 2 has no room for a bin and ends the list like a null
      // record.
      if (record == nullptr || record[0] < 2) {
        bin_ = -1;
        return;
      }
      const std::string_view word(reinterpret_cast<const char*>(record + 3), record[0] - 2u);
      if (bin_ >= 0 && word == Word()) continue;
      bin_ = record[1] * 256 + record[2];
      std::copy(word.begin(), word.end(), word_);
      length_ = word.size();
      return;
    }
  }

 private:
  dictionary_change::SortedRecords& list_;
  int bin_ = 0;
  std::uint8_t word_[253] = {};
  std::size_t length_ = 0;
};

void Add(dictionary::MainDictWriter& writer, const LoadedDictionary& old, int bin, std::string_view coded) {
  if (writer.AddWord(bin, coded) == dictionary::AddResult::kOutOfOrder)
    Fail(old.Name() + ": damaged: its words are out of order");
}

}  // namespace

ChainMergeCounts MergeChains(MergeMode mode, const LoadedDictionary& old, dictionary_change::SortedRecords& list,
                             dictionary::MainDictWriter& writer, const std::function<void()>& progress) {
  ChainMergeCounts counts;
  ChangeWords change(list);
  const std::string_view file = old.Bytes();
  for (int bin = 0; bin < dictionary::kBinCount; ++bin) {
    const dictionary::ChainSpan span = old.Directory().Chain(bin);
    const bool touched = !change.AtEnd() && change.Bin() == bin;
    if (span.start == 0) {
      // No old chain: the list's words of the bin alone.
      for (; !change.AtEnd() && change.Bin() == bin; change.Advance())
        if (mode == MergeMode::kAdd) Add(writer, old, bin, change.Word());
      // This leaves before the progress call, and the bin enters neither chain count.
      continue;
    }
    const std::string_view bytes = file.substr(static_cast<std::size_t>(span.start));
    dictionary::ChainDecoder chain(span, bytes);
    std::uint32_t words = 0;
    // Whether every record so far takes over as many bytes as the writer
    // would (as many as it shares with the word before, at most seven).
    bool writer_form = true;
    std::uint8_t before[dictionary::kMaxStoredCodedLength] = {};
    std::size_t before_length = 0;
    for (;;) {
      const dictionary::ChainDecoder::Step step = chain.Next();
      if (step == dictionary::ChainDecoder::Step::kDamaged) FailDamaged(old.Name(), chain.Damage());
      if (step == dictionary::ChainDecoder::Step::kEnd) break;
      ++words;
      const std::string_view coded = chain.Coded();
      if (!touched) {
        // The top three bits of the control byte say how many bytes are taken over from the word
        // before. If "apply" follows "apple", four are shared, so a control byte with 3 there
        // clears writer_form for the whole chain.
        const auto control = static_cast<std::uint8_t>(file[static_cast<std::size_t>(chain.WordOffset())]);
        std::size_t shared = 0;
        while (shared < std::min(before_length, coded.size()) && shared < dictionary::kMaxSharedPrefix &&
               before[shared] == static_cast<std::uint8_t>(coded[shared]))
          ++shared;
        writer_form = writer_form && (control >> 5) == shared;
        std::copy(coded.begin(), coded.end(), before);
        before_length = coded.size();
        continue;
      }
      // Merged with the list's words of the bin.
      while (!change.AtEnd() && change.Bin() == bin && change.Word() < coded) {
        if (mode == MergeMode::kAdd) Add(writer, old, bin, change.Word());
        change.Advance();
      }
      // A word in both places is written once when adding and left out when deleting. With a, c in
      // the chain and b, c in the list, adding gives a, b, c and deleting gives a.
      const bool named = !change.AtEnd() && change.Bin() == bin && change.Word() == coded;
      if (named) change.Advance();
      if (!named || mode == MergeMode::kAdd) Add(writer, old, bin, coded);
    }
    counts.old_words += words;
    if (touched) {
      // List words that sort after the chain's last word are still waiting here.
      for (; !change.AtEnd() && change.Bin() == bin; change.Advance())
        if (mode == MergeMode::kAdd) Add(writer, old, bin, change.Word());
      ++counts.written_chains;
    } else if (words > 0) {
      // The end offset lies just past the closing byte, so end - 1 is that byte, and the copy
      // leaves it out.
      const auto end = static_cast<std::size_t>(chain.EndOffset() - span.start);
      // The writer ends a chain with a plain zero byte.
      if (writer_form && bytes[end - 1] == 0) {
        const std::string_view last(reinterpret_cast<const char*>(before), before_length);
        if (writer.AddChain(bin, bytes.substr(0, end - 1), words, last) != dictionary::AddResult::kAdded)
          Fail(old.Name() + ": damaged: its words are out of order");
        ++counts.copied_chains;
      } else {
        // Decoded once more to be written word by word (it is sound).
        dictionary::ChainDecoder again(span, bytes);
        while (again.Next() == dictionary::ChainDecoder::Step::kWord) Add(writer, old, bin, again.Coded());
        ++counts.written_chains;
      }
    }
    progress();
  }
  return counts;
}

}  // namespace dictionary_tool

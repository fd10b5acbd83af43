#include "qvdict/chain_merge.h"

#include <algorithm>
#include <atomic>
#include <optional>
#include <vector>
#include <string_view>

#include "dictionary/chain_walk.h"
#include "dictionary/main_dict_format.h"
#include "qvdict/tool_io.h"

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
  const dictionary::AddResult added = writer.AddWord(bin, coded);
  if (added == dictionary::AddResult::kWriteFailed) Fail(*writer.WriteError());
  if (added == dictionary::AddResult::kOutOfOrder) Fail(old.Name() + ": damaged: its words are out of order");
}

}  // namespace

namespace {

// One old chain as the check found it.
struct CheckedChain {
  std::optional<dictionary::DictDamage> damage;
  std::uint32_t words = 0;
  // Every record takes over as many bytes as the writer would (as many as
  // it shares with the word before, at most seven), and a plain zero byte
  // ends the chain.
  bool writer_form = true;
  std::size_t end = 0;  // the records' bytes, the end byte not counted
  std::uint8_t last[dictionary::kMaxStoredCodedLength] = {};
  std::size_t last_length = 0;
};

void CheckChain(const LoadedDictionary& old, int bin, CheckedChain& c) {
  const dictionary::ChainSpan span = old.Directory().Chain(bin);
  if (span.start == 0) return;
  const std::string_view file = old.Bytes();
  dictionary::ChainDecoder chain(span, dictionary::ChainBytes(file, span));
  const auto step = dictionary::WalkChain(chain, [&](const dictionary::ChainDecoder& word) {
    ++c.words;
    const std::string_view coded = word.Coded();
    const auto control = static_cast<std::uint8_t>(file[static_cast<std::size_t>(word.WordOffset())]);
    std::size_t shared = 0;
    while (shared < std::min(c.last_length, coded.size()) && shared < dictionary::kMaxSharedPrefix &&
           c.last[shared] == static_cast<std::uint8_t>(coded[shared]))
      ++shared;
    c.writer_form = c.writer_form && (control >> 5) == shared;
    std::copy(coded.begin(), coded.end(), c.last);
    c.last_length = coded.size();
  });
  if (step == dictionary::ChainDecoder::Step::kDamaged) {
    c.damage = chain.Damage();
    return;
  }
  c.end = static_cast<std::size_t>(chain.EndOffset() - span.start) - 1;
  c.writer_form = c.writer_form && file[static_cast<std::size_t>(span.start) + c.end] == 0;
}

}  // namespace

ChainMergeCounts MergeChains(MergeMode mode, const LoadedDictionary& old, dictionary_change::SortedRecords& list,
                             dictionary::MainDictWriter& writer, const std::function<void()>& progress,
                             WorkerThreads& workers) {
  ChainMergeCounts counts;
  // Every chain checked first, the chains side by side on a large file;
  // damage is told when the merge reaches its chain, so the first in the
  // file's order is the one told.
  std::vector<CheckedChain> checked(dictionary::kBinCount);
  const unsigned threads = workers.For(old.Bytes().size(), std::size_t{1} << 20);
  std::atomic<int> next{0};
  constexpr int kBinsATurn = 64;
  const auto check = [&](std::size_t) {
    for (int from; (from = next.fetch_add(kBinsATurn)) < dictionary::kBinCount;)
      for (int bin = from; bin < std::min(from + kBinsATurn, dictionary::kBinCount); ++bin)
        CheckChain(old, bin, checked[static_cast<std::size_t>(bin)]);
  };
  workers.SideBySide(threads, check);
  ChangeWords change(list);
  const std::string_view file = old.Bytes();
  for (int bin = 0; bin < dictionary::kBinCount; ++bin) {
    const dictionary::ChainSpan span = old.Directory().Chain(bin);
    const CheckedChain& c = checked[static_cast<std::size_t>(bin)];
    if (c.damage) FailDamaged(old.Name(), *c.damage);
    const bool touched = !change.AtEnd() && change.Bin() == bin;
    counts.old_words += c.words;
    if (touched) {
      // Merged with the list's words of the bin.
      if (span.start != 0) {
        // Checked whole before: its records are taken on trust.
        dictionary::ChainDecoder chain(span, dictionary::ChainBytes(file, span), span.start + c.end);
        (void)dictionary::WalkChain(chain, [&](const dictionary::ChainDecoder& word) {
          const std::string_view coded = word.Coded();
          while (!change.AtEnd() && change.Bin() == bin && change.Word() < coded) {
            if (mode == MergeMode::kAdd) Add(writer, old, bin, change.Word());
            change.Advance();
          }
          const bool named = !change.AtEnd() && change.Bin() == bin && change.Word() == coded;
          if (named) change.Advance();
          if (!named || mode == MergeMode::kAdd) Add(writer, old, bin, coded);
        });
      }
      for (; !change.AtEnd() && change.Bin() == bin; change.Advance())
        if (mode == MergeMode::kAdd) Add(writer, old, bin, change.Word());
      ++counts.written_chains;
    } else if (c.words > 0) {
      const std::string_view bytes = file.substr(static_cast<std::size_t>(span.start));
      if (c.writer_form) {
        const std::string_view last(reinterpret_cast<const char*>(c.last), c.last_length);
        const dictionary::AddResult added = writer.AddChain(bin, bytes.substr(0, c.end), c.words, last);
        if (added == dictionary::AddResult::kWriteFailed) Fail(*writer.WriteError());
        if (added != dictionary::AddResult::kAdded) Fail(old.Name() + ": damaged: its words are out of order");
        ++counts.copied_chains;
      } else {
        // Written word by word, as the writer writes them.
        dictionary::ChainDecoder again(span, bytes, span.start + c.end);
        (void)dictionary::WalkChain(again,
                                    [&](const dictionary::ChainDecoder& word) { Add(writer, old, bin, word.Coded()); });
        ++counts.written_chains;
      }
    }
    if ((bin & 63) == 63) progress();
  }
  return counts;
}

}  // namespace dictionary_tool

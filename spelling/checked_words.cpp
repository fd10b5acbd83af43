#include "spelling/checked_words.h"

#include "dictionary/bin_runs.h"

namespace dictionary_tool {

std::optional<dictionary::DictDamage> CheckedWords::LoadBins(std::string_view file,
                                                             const dictionary::MainDictDirectory& directory,
                                                             std::size_t run, int first, int last) {
  // Filled apart and moved in at the end: the runs of the threads lie side
  // by side, where the appends of one would keep taking the cache lines of
  // the next.
  Run r;
  // Room for what the run's chains hold, so the copy is made once: a coded
  // form takes a few bytes more than its record, which shares its front
  // with the form before it.
  const dictionary::ChainSpan first_span = directory.Chain(first);
  const std::uint64_t from = first_span.start != 0 ? first_span.start : dictionary::kMainDataOffset;
  const std::uint64_t to = last < dictionary::kBinCount && directory.Chain(last).start != 0 ? directory.Chain(last).start : file.size();
  const std::size_t bytes = to > from ? static_cast<std::size_t>(to - from) : 0;
  r.coded.reserve(bytes * 3);
  r.ends.reserve(bytes / 2);
  for (int bin = first; bin < last; ++bin) {
    BinRecords& records = bins_[static_cast<std::size_t>(bin)];
    records.run = static_cast<std::uint16_t>(run);
    records.first = records.last = static_cast<std::uint32_t>(r.ends.size());
    const dictionary::ChainSpan span = directory.Chain(bin);
    if (span.start == 0) continue;
    dictionary::ChainDecoder chain(span, file.substr(static_cast<std::size_t>(span.start)));
    for (;;) {
      const dictionary::ChainDecoder::Step step = chain.Next();
      if (step == dictionary::ChainDecoder::Step::kEnd) break;
      if (step == dictionary::ChainDecoder::Step::kDamaged) return chain.Damage();
      r.coded.append(chain.Coded());
      r.ends.push_back(static_cast<std::uint32_t>(r.coded.size()));
    }
    records.last = static_cast<std::uint32_t>(r.ends.size());
  }
  runs_[run] = std::move(r);
  return std::nullopt;
}

std::optional<dictionary::DictDamage> CheckedWords::Load(std::string_view file, WorkerThreads& workers,
                                                         unsigned threads) {
  runs_.clear();
  bins_ = {};
  dictionary::MainDictDirectory directory;
  if (!directory.Load(file, file.size())) return directory.Damage();
  if (threads == 0) threads = workers.For(file.size(), std::size_t{1} << 20);
  const std::vector<int> bounds = dictionary::BinRunBounds(directory, file.size(), threads);
  const std::size_t count = bounds.size() - 1;
  runs_.resize(count);
  std::vector<std::optional<dictionary::DictDamage>> found(count);
  // Each thread writes its own run and its own bins only.
  workers.SideBySide(count, [&](std::size_t i) { found[i] = LoadBins(file, directory, i, bounds[i], bounds[i + 1]); });
  for (const auto& damage : found) {
    if (damage) {
      runs_.clear();
      bins_ = {};
      return damage;
    }
  }
  return std::nullopt;
}

bool CheckedWords::Holds(std::string_view folded) const {
  if (folded.empty() || runs_.empty()) return false;
  std::uint8_t coded[dictionary::kMaxCodedLength];
  int bin = 0;
  const std::size_t length = dictionary::EncodeWordAndBin(folded, coded, bin);
  if (length > dictionary::kMaxStoredCodedLength) return false;
  const std::string_view wanted(reinterpret_cast<const char*>(coded), length);
  const BinRecords& records = bins_[static_cast<std::size_t>(bin)];
  const Run& run = runs_[records.run];
  const auto form = [&](std::uint32_t i) {
    const std::uint32_t begin = i == 0 ? 0 : run.ends[i - 1];
    return std::string_view(run.coded).substr(begin, run.ends[i] - begin);
  };
  // Coded forms stand in ascending order within a bin.
  std::uint32_t low = records.first, high = records.last;
  while (low < high) {
    const std::uint32_t middle = low + (high - low) / 2;
    const int order = form(middle).compare(wanted);
    if (order == 0) return true;
    if (order < 0) {
      low = middle + 1;
    } else {
      high = middle;
    }
  }
  return false;
}

}  // namespace dictionary_tool

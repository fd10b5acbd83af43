#include "spelling/checked_words.h"

#include "dictionary/bin_runs.h"
#include "dictionary/chain_walk.h"
#include "spelling/worker_threads.h"

namespace dictionary_tool {

std::optional<dictionary::DictDamage> CheckedWords::LoadBins(std::string_view file,
                                                             const dictionary::MainDictDirectory& directory,
                                                             std::size_t run, int first, int last) {
  // Filled apart and moved in at the end: the runs of the threads lie side
  // by side, where the appends of one would keep taking the cache lines of
  // the next.
  DecodedForms r;
  // Room for what the run's chains hold, so the copy is made once: a coded
  // form takes a few bytes more than its record, which shares its front
  // with the form before it.
  const dictionary::ChainSpan first_span = directory.Chain(first);
  const std::uint64_t from = first_span.start != 0 ? first_span.start : dictionary::kMainDataOffset;
  const std::uint64_t to = last < dictionary::kBinCount && directory.Chain(last).start != 0 ? directory.Chain(last).start : file.size();
  const std::size_t bytes = to > from ? static_cast<std::size_t>(to - from) : 0;
  r.Reserve(bytes * 3, bytes / 2);
  for (int bin = first; bin < last; ++bin) {
    BinRecords& records = bins_[static_cast<std::size_t>(bin)];
    records.run = static_cast<std::uint16_t>(run);
    records.first = records.last = r.Count();
    auto damage = dictionary::WalkChains(directory, file, bin, bin + 1,
                                         [&](const dictionary::ChainDecoder& chain) { r.Add(chain.Coded()); });
    if (damage) return damage;
    records.last = r.Count();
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
  return runs_[records.run].Holds(records.first, records.last, wanted);
}

}  // namespace dictionary_tool

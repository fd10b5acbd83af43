/*
 * Cuts the bins into runs of about equal bytes, decodes each run on its own thread and returns the
 * damage from the earliest run that has any. The calling thread takes the first run itself. Each
 * thread writes one result slot of its own, and the slots are read only after the joins, so no
 * lock is needed.
 */
#include "dictionary_tool/parallel_check.h"

#include <algorithm>
#include <thread>
#include <vector>

namespace dictionary_tool {
namespace {

// The first damage in bins [first, last), or none.
std::optional<dictionary::DictDamage> CheckBins(const dictionary::MainDictDirectory& directory,
                                                std::string_view file, int first, int last) {
  for (int bin = first; bin < last; ++bin) {
    const dictionary::ChainSpan span = directory.Chain(bin);
    if (span.start == 0) continue;
    dictionary::ChainDecoder chain(span, file.substr(static_cast<std::size_t>(span.start)));
    for (;;) {
      const dictionary::ChainDecoder::Step step = chain.Next();
      if (step == dictionary::ChainDecoder::Step::kEnd) break;
      if (step == dictionary::ChainDecoder::Step::kDamaged) return chain.Damage();
    }
  }
  return std::nullopt;
}

}  // namespace

std::optional<dictionary::DictDamage> FirstDamage(std::string_view file, unsigned threads) {
  dictionary::MainDictDirectory directory;
  if (!directory.Load(file, file.size())) return directory.Damage();
  // hardware_concurrency may return 0; the clamp keeps the division below valid.
  if (threads == 0) threads = std::clamp(std::thread::hardware_concurrency(), 1U, 8U);
  // Runs of bins of about equal bytes: chains lie in bin order.
  std::vector<int> bounds{0};
  const std::uint64_t share = file.size() / threads + 1;
  for (int bin = 0; bin < dictionary::kBinCount && bounds.size() < threads; ++bin) {
    const dictionary::ChainSpan span = directory.Chain(bin);
    // For 1000 bytes and 4 threads the share is 251, so runs begin at the first bins starting at
    // or past 251, 502 and 753. Bins starting at 0 never open a run.
    if (span.start >= share * bounds.size()) bounds.push_back(bin);
  }
  bounds.push_back(dictionary::kBinCount);
  const std::size_t runs = bounds.size() - 1;
  std::vector<std::optional<dictionary::DictDamage>> found(runs);
  std::vector<std::thread> workers;
  workers.reserve(runs - 1);
  for (std::size_t i = 1; i < runs; ++i)
    workers.emplace_back([&, i] { found[i] = CheckBins(directory, file, bounds[i], bounds[i + 1]); });
  found[0] = CheckBins(directory, file, bounds[0], bounds[1]);
  for (std::thread& t : workers) t.join();
  // Slots follow bin order, so the thread that finishes first does not decide the answer.
  for (const auto& damage : found)
    if (damage) return damage;
  return std::nullopt;
}

}  // namespace dictionary_tool

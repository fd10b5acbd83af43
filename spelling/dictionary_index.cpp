#include "spelling/dictionary_index.h"

#include <memory>
#include <optional>
#include <vector>

#include "dictionary/bin_runs.h"
#include "dictionary/chain_walk.h"

namespace dictionary_tool {
namespace {

// Every word of the file, checked whole: runs of bins decoded side by
// side (chains are independent), the damage told the first that a walk in
// bin order meets.
std::optional<dictionary::DictDamage> CheckedWordsOf(std::string_view file, suggest::WordList& words,
                                                     WorkerThreads& workers) {
  dictionary::MainDictDirectory directory;
  if (!directory.Load(file, file.size())) return directory.Damage();
  const unsigned threads = workers.For(file.size(), std::size_t{1} << 18);
  // One run a thread: a work of its own starts a thread of its own.
  const std::size_t most_runs = threads;
  const std::vector<int> bounds = dictionary::BinRunBounds(directory, file.size(), most_runs);
  const std::size_t count = bounds.size() - 1;
  std::vector<suggest::WordList> runs(count);
  std::vector<std::optional<dictionary::DictDamage>> found(count);
  workers.SideBySide(count, [&](std::size_t r) {
    found[r] = dictionary::WalkChains(directory, file, bounds[r], bounds[r + 1],
                                      [&](const dictionary::ChainDecoder& chain) { runs[r].Add(chain.Word()); });
  });
  std::size_t bytes = 0, total = 0;
  for (std::size_t r = 0; r < count; ++r) {
    if (found[r]) return found[r];
    bytes += runs[r].Bytes().size();
    total += runs[r].size();
  }
  words.Reserve(bytes, total);
  for (const suggest::WordList& run : runs) words.Append(run);
  return std::nullopt;
}

}  // namespace

suggest::DictionaryKey KeyOfDictionary(std::string_view bytes) { return {HashContent(bytes), bytes.size()}; }

suggest::WordList::Share IndexShare(WorkerThreads& workers, std::size_t items) {
  if (workers.For(items, std::size_t{1} << 15) <= 1) return {};
  return [&workers](std::size_t n, const std::function<void(std::size_t)>& job) { workers.SideBySide(n, job); };
}

DictionaryIndex IndexOfDictionary(std::string_view bytes, const suggest::DictionaryKey& key, const IndexCache& cache,
                                  WorkerThreads& workers, bool store) {
  DictionaryIndex out;
  // A dictionary's file takes a few bytes a word.
  const suggest::WordList::Share share = IndexShare(workers, bytes.size() / 4);
  if (std::unique_ptr<suggest::IndexData> found = cache.Find(key, share)) {
    out.index.emplace(std::move(found));
    out.from_cache = true;
    return out;
  }
  suggest::WordList words;
  if (auto damage = CheckedWordsOf(bytes, words, workers)) {
    out.damage = std::move(damage);
    return out;
  }
  auto built = std::make_unique<suggest::IndexData>(words, share);
  if (store) out.store_error = cache.Store(*built, key, share);
  out.index.emplace(std::move(built));
  return out;
}

}  // namespace dictionary_tool

#include "spelling/dictionary_index.h"

#include <memory>

#include "spelling/worker_threads.h"

namespace dictionary_tool {

suggest::DictionaryKey KeyOfDictionary(std::string_view bytes) { return {HashContent(bytes), bytes.size()}; }

suggest::WordList::Share IndexShare(std::size_t items) {
  if (WorkerThreads(items, std::size_t{1} << 15) <= 1) return {};
  return [](std::size_t n, const std::function<void(std::size_t)>& job) { SideBySide(n, job); };
}

DictionaryIndex IndexOfDictionary(std::string_view bytes, const suggest::DictionaryKey& key,
                                  const IndexCache& cache) {
  DictionaryIndex out;
  // A dictionary's file takes a few bytes a word.
  const suggest::WordList::Share share = IndexShare(bytes.size() / 4);
  if (std::unique_ptr<suggest::IndexData> found = cache.Find(key, share)) {
    out.index.emplace(std::move(found));
    out.from_cache = true;
    return out;
  }
  suggest::WordList words;
  const dictionary::WalkResult walked =
      dictionary::WalkMainDict(bytes, [&](int, std::string_view, std::string_view word) { words.Add(word); });
  if (!walked.ok) {
    out.damage = walked.damage;
    return out;
  }
  auto built = std::make_unique<suggest::IndexData>(words, share);
  out.store_error = cache.Store(*built, key);
  out.index.emplace(std::move(built));
  return out;
}

}  // namespace dictionary_tool

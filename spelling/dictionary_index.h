// The suggestion index of a main dictionary's bytes: mapped from the cache
// when a sound one is there, else the words checked, the index built (on
// the worker threads) and stored for the next start. Errors are values:
// a damaged dictionary gives its damage and no index, a cache that cannot
// be written only a reason beside the index built.
#pragma once
#include <optional>
#include <string_view>

#include "dictionary/main_dict_decoder.h"
#include "spelling/index_cache.h"
#include "spelling/suggestions.h"
#include "spelling/worker_threads.h"

namespace dictionary_tool {

suggest::DictionaryKey KeyOfDictionary(std::string_view bytes);

// How the worker threads share a build or a check of `items` (nothing for
// one thread). The share uses `workers` for as long as it is kept.
suggest::WordList::Share IndexShare(WorkerThreads& workers, std::size_t items);

struct DictionaryIndex {
  std::optional<SuggestionIndex> index;
  std::optional<dictionary::DictDamage> damage;  // the bytes are damaged: no index
  bool from_cache = false;
  int store_error = 0;  // why an index built was not stored; 0 when it was (or was found)
};

// `store` false: an index built is not stored (the caller stores it when
// it has used it: IndexCache::Store with IndexShare). Workers of one
// thread: all of it on the calling thread.
DictionaryIndex IndexOfDictionary(std::string_view bytes, const suggest::DictionaryKey& key, const IndexCache& cache,
                                  WorkerThreads& workers, bool store = true);

}  // namespace dictionary_tool

/*
 * Loads a dictionary's bytes and gets their suggestion index through the user's cache, by a key
 * made from those same bytes.
 */
#include "qvdict/cached_index.h"

#include <cstdlib>

#include "qvdict/run_failure.h"
#include "qvdict/run_locks.h"
#include "spelling/dictionary_index.h"
#include "spelling/dictionary_load.h"

namespace dictionary_tool {

IndexCache CacheOfTheUser() {
  const char* xdg = std::getenv("XDG_CACHE_HOME");
  const char* home = std::getenv("HOME");
  // An unset variable comes back null; it goes on as empty text, the same as one set empty.
  return IndexCache(IndexCacheFolder(xdg == nullptr ? "" : xdg, home == nullptr ? "" : home));
}

SuggestionIndex LoadCachedSuggestionIndex(const std::string& dict, WorkerThreads& workers) {
  LoadedDictionary loaded;
  FailOnError(loaded.Load(dict, RunLockNotices()));
  DictionaryIndex got = IndexOfDictionary(loaded.Bytes(), KeyOfDictionary(loaded.Bytes()), CacheOfTheUser(), workers);
  // Damage has to end the run here, since the index is dereferenced next without a check.
  if (got.damage) FailDamaged(dict, *got.damage);
  return std::move(*got.index);
}

}  // namespace dictionary_tool

// The suggestion index for a command: the cache under the user's cache
// folder (XDG_CACHE_HOME, else HOME/.cache), the dictionary read, and its
// damage or an unreadable file the end of the run, as every command ends.
#pragma once
#include <string>

#include "spelling/index_cache.h"
#include "spelling/suggestions.h"
#include "spelling/worker_threads.h"

namespace dictionary_tool {

IndexCache CacheOfTheUser();

SuggestionIndex LoadCachedSuggestionIndex(const std::string& dict, WorkerThreads& workers);

}  // namespace dictionary_tool

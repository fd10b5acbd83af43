// The merge of a sorted word list with an old dictionary held whole in
// memory, chain by chain, in one pass that is also the old dictionary's
// whole check: every chain is decoded strictly (damage ends the program
// with its offset, before the new file takes anything's place). A chain
// whose bin the list does not touch, and which stands exactly as the writer
// writes it, is copied byte for byte; every other chain is written word by
// word. The file is the same as a merge word by word writes.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "dictionary/main_dict_writer.h"
#include "dictionary_change/dictionary_merge.h"
#include "spelling/dictionary_load.h"
#include "spelling/worker_threads.h"

namespace dictionary_tool {

struct ChainMergeCounts {
  std::uint64_t old_words = 0;
  std::uint64_t copied_chains = 0, written_chains = 0;
};

// mode is kAdd or kDelete. progress is called now and then.
ChainMergeCounts MergeChains(dictionary_change::MergeMode mode, const LoadedDictionary& old,
                             dictionary_change::SortedRecords& list, dictionary::MainDictWriter& writer,
                             const std::function<void()>& progress, WorkerThreads& workers);

}  // namespace dictionary_tool

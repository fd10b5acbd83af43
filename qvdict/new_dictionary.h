// A dictionary made of collected words alone, written under a name as convert
// and salvage write theirs: beside a dictionary that is there, which is kept
// as its backup (one that is not a sound main dictionary is refused).
#pragma once
#include <cstdint>
#include <string>

#include "qvdict/word_collection.h"

namespace dictionary_tool {

struct NewDictionary {
  bool replaced = false;  // a dictionary was there
  std::uint64_t words = 0;
  std::string backup;  // empty: none was kept
  std::uint64_t replaced_words = 0;
};

// `dict` as it is spelt on disk; `source` is the file the words came from,
// which the run must not replace or remove (as the backup or a temporary).
// Failures end the program with nothing changed.
NewDictionary WriteNewDictionary(const std::string& dict, WordCollection& words, const std::string& source,
                                 WorkerThreads& workers);

}  // namespace dictionary_tool

// A main dictionary held whole checked on several threads at once, for a
// program that must not answer before the check ends (an editor waits for
// its banner). The chains of the bins are independent: each thread decodes
// a run of bins, and the damage told is the one a single walk in bin order
// would meet first.
#pragma once
#include <optional>
#include <string_view>

#include "dictionary/main_dict_decoder.h"

namespace dictionary_tool {

// Nothing when the whole file is sound; else its first damage. threads 0:
// as many as the machine has, at most eight.
std::optional<dictionary::DictDamage> FirstDamage(std::string_view file, unsigned threads = 0);

}  // namespace dictionary_tool

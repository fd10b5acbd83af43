// A main dictionary's bins cut into runs of about equal bytes, for work
// shared among threads: the chains lie in bin order, so each run is one
// stretch of the file.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "dictionary/main_dict_decoder.h"

namespace dictionary {

// The first bin of each run, then kBinCount: at most `runs` runs.
std::vector<int> BinRunBounds(const MainDictDirectory& directory, std::uint64_t file_size, std::size_t runs);

}  // namespace dictionary

/*
 * Cuts the bins by where their chains start in the file.
 */
#include "dictionary/bin_runs.h"

namespace dictionary {

std::vector<int> BinRunBounds(const MainDictDirectory& directory, std::uint64_t file_size, std::size_t runs) {
  std::vector<int> bounds{0};
  const std::uint64_t share = file_size / (runs == 0 ? 1 : runs) + 1;
  for (int bin = 0; bin < kBinCount && bounds.size() < runs; ++bin) {
    // For 900 bytes and 3 runs the share is 301, so cuts fall at the first starts from 301 and
    // 602; a start of 0 never cuts.
    if (directory.Chain(bin).start >= share * bounds.size()) bounds.push_back(bin);
  }
  bounds.push_back(kBinCount);
  return bounds;
}

}  // namespace dictionary

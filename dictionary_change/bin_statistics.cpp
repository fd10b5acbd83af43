/*
 * Turns the counters that Count gathers into a summary line and, when needed, a second line on
 * long chains.
 */
#include "dictionary_change/bin_statistics.h"

namespace dictionary_change {

std::vector<std::string> BinStatistics::ReportLines() const {
  // No bin holding a word (everything deleted, an empty conversion) gives 0.
  const std::int32_t average = bins_used == 0 ? 0 : total / bins_used;
  std::vector<std::string> lines;
  // On a tie the longest bin is the one that got there first, since Count replaces it only for a
  // greater length.
  lines.push_back("Bins used = " + std::to_string(bins_used) + ", Longest = #" + std::to_string(longest_bin) +
                  " with " + std::to_string(longest) + " entries, Average = " + std::to_string(average));
  int long_chains = 0;
  for (std::uint16_t c : chain_counts)
    if (c > 100) ++long_chains;
  if (long_chains > 0) lines.push_back("There are " + std::to_string(long_chains) + " chains > 100");
  return lines;
}

}  // namespace dictionary_change

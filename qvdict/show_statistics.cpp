// qvdict stats: the chain statistics as qvlex reports them, the file size
// and how long the chains are.
#include <algorithm>
#include <vector>

#include "dictionary/word_coding.h"
#include "qvdict/run_locks.h"
#include "dictionary_change/bin_statistics.h"
#include "qvdict/commands.h"
#include "spelling/dictionary_load.h"
#include "qvdict/tool_io.h"

namespace dictionary_tool {

int ShowStatistics(const std::string& dict) {
  dictionary_change::BinStatistics stats;
  // One counter for each bin, indexed by the bin number the walk hands over, so that number must
  // stay below kBinCount.
  std::vector<std::uint64_t> per_bin(dictionary::kBinCount, 0);
  std::uint64_t words = 0;
  // Counted in the load's own check; nothing is told unless it passes.
  LoadedDictionary dictionary;
  FailOnError(dictionary.Load(dict, RunLockNotices()));
  FailOnError(dictionary.Walk([&](int bin, std::string_view, std::string_view) {
    stats.Count(bin);
    ++per_bin[static_cast<std::size_t>(bin)];
    ++words;
  }));
  std::string out = "Words: " + std::to_string(words) + "\n";
  for (const std::string& line : stats.ReportLines()) out += line + "\n";
  out += "File size: " + std::to_string(dictionary.Bytes().size()) + " bytes\n";
  // Chains by length, in ranges that double: 1, 2-3, 4-7, ...
  std::vector<std::uint64_t> ranges;
  for (const std::uint64_t n : per_bin) {
    // An empty bin has no chain and belongs to no range.
    if (n == 0) continue;
    // r ends as the whole part of the base-2 logarithm of n: for n = 5, 2 and 4 are not above it
    // but 8 is, so r is 2, the range 4-7.
    std::size_t r = 0;
    while ((std::uint64_t{2} << r) <= n) ++r;
    if (ranges.size() <= r) ranges.resize(r + 1, 0);
    ++ranges[r];
  }
  if (!ranges.empty()) {
    out += "Chain lengths (words a bin holds, bins):\n";
    // At least one chain was counted if there are ranges, so most is 1 or more and can be divided
    // by.
    const std::uint64_t most = *std::max_element(ranges.begin(), ranges.end());
    for (std::size_t r = 0; r < ranges.size(); ++r) {
      const std::uint64_t low = std::uint64_t{1} << r, high = (std::uint64_t{2} << r) - 1;
      std::string label = low == high ? std::to_string(low) : std::to_string(low) + "-" + std::to_string(high);
      // Pads to 12 columns; the max keeps a longer label from being cut.
      label.resize(std::max<std::size_t>(label.size(), 12), ' ');
      std::string count = std::to_string(ranges[r]);
      count.insert(0, count.size() < 6 ? 6 - count.size() : 0, ' ');
      // The fullest range gets 40 marks and the others their share, rounded down but at least one:
      // 3 bins beside a most of 200 give 0, raised to 1. A range without bins keeps its row, with
      // no bar.
      const std::size_t bar = ranges[r] == 0 ? 0 : static_cast<std::size_t>(std::max<std::uint64_t>(1, ranges[r] * 40 / most));
      out += "  " + label + count + " " + std::string(bar, '#') + "\n";
    }
  }
  Out(out);
  FinishOutput();
  return 0;
}

}  // namespace dictionary_tool

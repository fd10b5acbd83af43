// The chain statistics gathered while the new dictionary is merged.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace dictionary_change {

inline constexpr std::size_t kChainCounts = 4097;

struct BinStatistics {
  std::array<std::uint16_t, kChainCounts> chain_counts{};
  std::int32_t bins_used = 0;
  std::int32_t total = 0;
  std::int32_t longest = 0;
  std::int32_t longest_bin = 0;
  std::uint8_t progress = 0;  // wraps

  // Inline: once for every word of a merge.
  void Count(int bin) {
    if (bin < 0 || bin >= static_cast<int>(kChainCounts)) return;
    std::uint16_t& chain = chain_counts[static_cast<std::size_t>(bin)];
    if (chain == 0) ++bins_used;
    ++chain;
    ++total;
    ++progress;
    if (chain > longest) {
      longest = chain;
      longest_bin = bin;
    }
  }
  // "Bins used = ..." and, when there are any, "There are N chains > 100".
  std::vector<std::string> ReportLines() const;
};

}  // namespace dictionary_change

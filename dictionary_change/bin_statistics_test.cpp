/*
 * Feeds bins to Count and checks the outcome at its edges: ties, the threshold of 100, no words at
 * all and the wrap of the progress counter.
 */
#include "dictionary_change/bin_statistics.h"

#include <gtest/gtest.h>

namespace dictionary_change {
namespace {

TEST(BinStatisticsTest, LowestBinWinsATieAndTheAverageIsAnIntegerQuotient) {
  BinStatistics s;
  // Bins arrive in ascending order, so the lower of two equal chains is first there.
  for (int bin : {3, 3, 7, 7, 9}) s.Count(bin);
  // Five words over 3 bins give 1, the fraction dropped; bin 7 equals bin 3's length without
  // exceeding it.
  EXPECT_EQ(s.ReportLines(),
            std::vector<std::string>{"Bins used = 3, Longest = #3 with 2 entries, Average = 1"});
}

TEST(BinStatisticsTest, ChainsOverOneHundredAreCountedAndNoWordsGiveAverageZero) {
  BinStatistics s;
  for (int i = 0; i < 100; ++i) s.Count(1);  // exactly 100: not counted
  for (int i = 0; i < 101; ++i) s.Count(2);
  for (int i = 0; i < 150; ++i) s.Count(4095);
  const auto lines = s.ReportLines();
  ASSERT_EQ(lines.size(), 2u);
  // 100 + 101 + 150 = 351 words, and 351 / 3 = 117.
  EXPECT_EQ(lines[0], "Bins used = 3, Longest = #4095 with 150 entries, Average = 117");
  EXPECT_EQ(lines[1], "There are 2 chains > 100");
  EXPECT_EQ(BinStatistics{}.ReportLines(),
            std::vector<std::string>{"Bins used = 0, Longest = #0 with 0 entries, Average = 0"});
}

TEST(BinStatisticsTest, ProgressCounterWraps) {
  BinStatistics s;
  // The 256th count takes the eight-bit counter from 255 to 0.
  for (int i = 0; i < 256; ++i) s.Count(0);
  EXPECT_EQ(s.progress, 0);
  EXPECT_EQ(s.total, 256);
}

}  // namespace
}  // namespace dictionary_change

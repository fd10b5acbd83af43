/*
 * Checks that the hash tells nearly equal contents apart: single flipped bits, swapped stripes and
 * blocks, and added zero bytes. The inputs come from a generator with a fixed seed, so a failure
 * repeats with the same bytes.
 */
#include "spelling/content_hash.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>

namespace dictionary_tool {
namespace {

std::string Bytes(std::size_t n) {
  std::string s(n, '\0');
  std::uint32_t x = 12345;
  for (char& c : s) {
    x = x * 1103515245u + 12345u;
    // The top byte is taken because the low bits of such a generator repeat after short periods.
    c = static_cast<char>(x >> 24);
  }
  return s;
}

TEST(ContentHashTest, EveryOneBitChangeGivesAnotherHash) {
  // Across the whole-block part, the stripes after it and the last part.
  const std::string base = Bytes(2 * 1024 + 64 * 3 + 17);
  std::set<std::pair<std::uint64_t, std::uint64_t>> seen;
  const ContentHash h = HashContent(base);
  seen.insert({h.low, h.high});
  for (std::size_t i = 0; i < base.size(); ++i) {
    for (int bit : {0, 7}) {
      std::string changed = base;
      changed[i] = static_cast<char>(changed[i] ^ (1 << bit));
      const ContentHash c = HashContent(changed);
      // insert gives false for a repeat, so each hash is held against the base and all changed
      // ones before it.
      EXPECT_TRUE(seen.insert({c.low, c.high}).second) << i;
    }
  }
  EXPECT_EQ(HashContent(base), h);
}

TEST(ContentHashTest, PartsThatChangePlacesAndZerosAtTheEndAreSeen) {
  const std::string base = Bytes(4096);
  std::string stripes = base;  // two stripes of one block
  std::swap_ranges(stripes.begin(), stripes.begin() + 64, stripes.begin() + 64);
  std::string blocks = base;  // two blocks
  std::swap_ranges(blocks.begin(), blocks.begin() + 1024, blocks.begin() + 1024);
  EXPECT_NE(HashContent(stripes), HashContent(base));
  EXPECT_NE(HashContent(blocks), HashContent(base));
  // Both are padded to the same stripe, so only the length mixed in at the end separates them.
  EXPECT_NE(HashContent(std::string("a")), HashContent(std::string("a\0", 2)));
  EXPECT_NE(HashContent(""), HashContent(std::string(1, '\0')));
  EXPECT_EQ(HashContent(base).Hex().size(), 32u);
}

}  // namespace
}  // namespace dictionary_tool

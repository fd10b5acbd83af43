#include "dictionary/byte_runs.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <random>
#include <vector>

namespace dictionary {
namespace {

// Runs of every length up to beyond the word-sized steps, each in a buffer
// of exactly its size (so that the address sanitizer sees any byte touched
// outside it), against the plain forms: memcpy and a byte-by-byte scan.
TEST(ByteRunsTest, CopiesAndComparesAsThePlainFormsDo) {
  std::mt19937 random(31);
  for (std::size_t n = 0; n <= 48; ++n) {
    for (int round = 0; round < 50; ++round) {
      auto a = std::make_unique<std::uint8_t[]>(n);
      auto b = std::make_unique<std::uint8_t[]>(n);
      for (std::size_t i = 0; i < n; ++i) a[i] = b[i] = static_cast<std::uint8_t>(random());
      // A first difference at every place, or none.
      const std::size_t differ_at = static_cast<std::size_t>(round) % (n + 1);
      if (differ_at < n) b[differ_at] = static_cast<std::uint8_t>(a[differ_at] ^ (1u << (random() % 8)));
      EXPECT_EQ(CommonPrefix(a.get(), b.get(), n), differ_at) << n;
      EXPECT_EQ(CommonPrefix(b.get(), a.get(), n), differ_at) << n;

      std::vector<std::uint8_t> to(n + 2, 0xEE);
      CopyBytes(to.data() + 1, a.get(), n);
      EXPECT_EQ(to[0], 0xEE);
      EXPECT_EQ(to[n + 1], 0xEE);
      EXPECT_EQ(std::memcmp(to.data() + 1, a.get(), n), 0) << n;

      if (n < 8) {
        std::uint64_t expected = 0;
        for (std::size_t i = 0; i < n; ++i) expected |= std::uint64_t{a[i]} << (8 * i);
        EXPECT_EQ(LoadBelowEight(a.get(), n), expected) << n;
      }
    }
  }
}

}  // namespace
}  // namespace dictionary

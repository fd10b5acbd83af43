/*
 * Checks the budgeted allocator and the arena mostly through BytesAllocated, compared before and
 * after a series of requests. Budget and count outlive a single test, so the fixture lifts the
 * limit before and after each one, and expectations are measured from a base read at the start.
 * The arena tests fill it, go back to a mark or destroy it, and then expect the count to return to
 * its earlier value.
 */
#include "pc/memory.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

namespace pc {
namespace {

constexpr std::size_t kNoLimit = std::numeric_limits<std::size_t>::max();

class Memory : public ::testing::Test {
 protected:
  void SetUp() override { SetAllocationBudget(kNoLimit); }
  void TearDown() override { SetAllocationBudget(kNoLimit); }
};

TEST_F(Memory, AllocationsCountAgainstTheBudget) {
  const std::size_t base = BytesAllocated();
  SetAllocationBudget(base + 1000);
  // 600 taken from 1000 leaves 400: 401 is refused, 400 fits exactly, and after that even one byte
  // is too much.
  void* a = Allocate(600);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(BytesAllocated(), base + 600);
  EXPECT_EQ(AllocationBudget(), 400u);
  EXPECT_EQ(Allocate(401), nullptr);
  void* b = Allocate(400);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(Allocate(1), nullptr);
  Release(a, 600);
  void* c = Allocate(600);
  EXPECT_NE(c, nullptr);
  Release(b, 400);
  Release(c, 600);
  // Releasing null must leave the count alone, even with a size given; the comparison below would
  // show 100 bytes missing.
  Release(nullptr, 100);
  EXPECT_EQ(BytesAllocated(), base);
}

TEST_F(Memory, HugeRequestsAreRefusedNotWrapped) {
  EXPECT_EQ(Allocate(kNoLimit), nullptr);
  SetAllocationBudget(BytesAllocated() + 10);
  // Rounding this size up to a multiple of 8 would wrap to 0, which would seem to fit in 10 bytes.
  EXPECT_EQ(Allocate(kNoLimit - 5), nullptr);
}

TEST_F(Memory, ZeroBytesIsARealBlock) {
  // Null means failure, so an empty request needs a real pointer to be told apart from a refused
  // one.
  void* p = Allocate(0);
  EXPECT_NE(p, nullptr);
  Release(p, 0);
}

TEST_F(Memory, ArenaHandsOutAlignedSeparateBlocks) {
  Arena arena;
  std::vector<std::uint8_t*> blocks;
  for (int i = 0; i < 20000; ++i) {
    // Sizes run from 1 to 13, so blocks stay on multiples of 8 only if the arena pads them.
    auto* p = static_cast<std::uint8_t*>(arena.Allocate(1 + i % 13));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(p) % 8, 0u);
    std::memset(p, i & 0xFF, 1 + i % 13);
    blocks.push_back(p);
  }
  // Checked only once every block is filled: i % 13 is the last byte of block i, the first to be
  // overwritten if a later block overlapped its end.
  for (int i = 0; i < 20000; ++i) ASSERT_EQ(blocks[i][i % 13], i & 0xFF) << i;
}

TEST_F(Memory, ArenaReleaseToGivesBackEverythingAfterTheMark) {
  const std::size_t base = BytesAllocated();
  Arena arena;
  // Taken before the arena holds any chunk, so going back to it must return even the first one.
  const Arena::Mark empty = arena.Remember();
  void* first = arena.Allocate(100);
  const Arena::Mark mark = arena.Remember();
  const std::size_t at_mark = BytesAllocated();
  for (int i = 0; i < 10000; ++i) ASSERT_NE(arena.Allocate(50), nullptr);
  EXPECT_GT(BytesAllocated(), at_mark);
  arena.ReleaseTo(mark);
  EXPECT_EQ(BytesAllocated(), at_mark);
  // The next block after the mark reuses the space the released ones had.
  void* again = arena.Allocate(100);
  // 100 bytes are padded to 104, so the next block starts 104 after the first, in the same chunk.
  EXPECT_EQ(static_cast<std::uint8_t*>(again), static_cast<std::uint8_t*>(first) + 104);
  arena.ReleaseTo(empty);
  EXPECT_EQ(BytesAllocated(), base);
}

TEST_F(Memory, ArenaTakesLargeRequestsAndGivesAllBackWhenDestroyed) {
  const std::size_t base = BytesAllocated();
  {
    Arena arena;
    void* big = arena.Allocate(1 << 20);
    ASSERT_NE(big, nullptr);
    std::memset(big, 0x5A, 1 << 20);
    EXPECT_GE(BytesAllocated(), base + (1 << 20));
    EXPECT_NE(arena.Allocate(8), nullptr);
  }
  EXPECT_EQ(BytesAllocated(), base);
}

TEST_F(Memory, ArenaRefusesWhenTheBudgetIsSpent) {
  const std::size_t base = BytesAllocated();
  SetAllocationBudget(base + std::size_t{3} * 64 * 1024);
  Arena arena;
  std::size_t taken = 0;
  while (arena.Allocate(1000) != nullptr) taken += 1000;
  // The budget is 196608 bytes and 128000 must be usable, which leaves room for unused chunk ends.
  EXPECT_GT(taken, 2 * 64 * 1000u);
  EXPECT_LE(BytesAllocated(), base + std::size_t{3} * 64 * 1024);
  EXPECT_EQ(arena.Allocate(kNoLimit - 3), nullptr);
  arena.ReleaseTo(arena.Remember());  // a mark at the end releases nothing
  EXPECT_EQ(arena.Allocate(1000), nullptr);
  // Chunk 0 with nothing used is the very beginning, so the whole budget is free again.
  arena.ReleaseTo({0, 0});
  EXPECT_EQ(BytesAllocated(), base);
  EXPECT_NE(arena.Allocate(1000), nullptr);
}

TEST_F(Memory, ArenaUsesTheLastBytesOfTheBudget) {
  // Less left than one whole chunk: small blocks still come until the budget
  // itself is spent, and a block larger than what is left does not.
  const std::size_t base = BytesAllocated();
  for (const std::size_t left : {std::size_t{96}, std::size_t{40000}, std::size_t{64} * 1024 + 5000}) {
    SCOPED_TRACE(left);
    SetAllocationBudget(base + left);
    Arena arena;
    std::size_t taken = 0;
    while (arena.Allocate(24) != nullptr) taken += 24;
    // The request that failed must have come near the limit. With 96 left, taken + 24 must exceed
    // 84, so at least three blocks of 24 have to fit.
    EXPECT_GT(taken + 24, left - left / 8);
    EXPECT_LE(BytesAllocated(), base + left);
    arena.ReleaseTo({0, 0});
    EXPECT_EQ(arena.Allocate(left + 1), nullptr);
    // One block may take all that is left, so the arena cannot charge bookkeeping of its own to
    // the budget.
    EXPECT_NE(arena.Allocate(left), nullptr);
    arena.ReleaseTo({0, 0});
    EXPECT_EQ(BytesAllocated(), base);
  }
}

TEST_F(Memory, ArenaMarksThatAreNoLongerValidAreHarmless) {
  Arena arena;
  ASSERT_NE(arena.Allocate(10), nullptr);
  arena.ReleaseTo({5, 1 << 30});
  EXPECT_NE(arena.Allocate(10), nullptr);
}

}  // namespace
}  // namespace pc

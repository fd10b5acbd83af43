#include "pc/memory.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <limits>

#include "pc/test_hooks.h"

namespace pc {
namespace {

constexpr std::size_t kNoLimit = std::numeric_limits<std::size_t>::max();
constexpr std::size_t kChunkBytes = std::size_t{64} * 1024;
constexpr std::size_t kAlignment = 8;
// A request beyond anything a machine could give (a size read from a damaged
// file) is refused at once rather than handed to the system.
constexpr std::size_t kLargestRequest = std::size_t{1} << 39;

struct Budget {
  bool set = false;
  std::size_t limit = kNoLimit;
  std::size_t allocated = 0;
};

Budget budget;

// The limit comes from QV_MEMORY_BUDGET the first time anyone asks, unless a
// test has set it first. A value that is not a plain number means no limit.
std::size_t Limit() {
  if (!budget.set) {
    budget.set = true;
    if (const auto bytes = test_hooks::MemoryBudget()) budget.limit = static_cast<std::size_t>(*bytes);
  }
  return budget.limit;
}

}  // namespace

void* Allocate(std::size_t bytes) {
  const std::size_t limit = Limit();
  if (bytes > kLargestRequest || bytes > limit || budget.allocated > limit - bytes) return nullptr;
  void* block = std::malloc(std::max<std::size_t>(bytes, 1));
  if (block != nullptr) budget.allocated += bytes;
  return block;
}

void Release(void* block, std::size_t bytes) {
  if (block == nullptr) return;
  std::free(block);
  budget.allocated -= std::min(bytes, budget.allocated);
}

void SetAllocationBudget(std::size_t bytes) {
  budget.set = true;
  budget.limit = bytes;
}

std::size_t AllocationBudget() {
  const std::size_t limit = Limit();
  return limit == kNoLimit ? kNoLimit : limit - std::min(limit, budget.allocated);
}

std::size_t BytesAllocated() { return budget.allocated; }

Arena::~Arena() { ReleaseTo({0, 0}); }

void* Arena::Allocate(std::size_t bytes) {
  const std::size_t need = bytes == 0 ? kAlignment : (bytes + kAlignment - 1) & ~(kAlignment - 1);
  if (need < bytes) return nullptr;  // the rounding overflowed
  if (!chunks_.empty()) {
    Chunk& last = chunks_.back();
    if (last.size - last.used >= need) {
      void* block = last.data + last.used;
      last.used += need;
      return block;
    }
  }
  // A whole chunk when there is room for one; when memory runs short, ever
  // smaller ones down to the request itself, so that a request fails only
  // when the memory left cannot meet it.
  std::size_t size = std::max(need, kChunkBytes);
  auto* data = static_cast<std::uint8_t*>(pc::Allocate(size));
  while (data == nullptr && size > need) {
    size = std::max(need, size / 2);
    data = static_cast<std::uint8_t*>(pc::Allocate(size));
  }
  if (data == nullptr) return nullptr;
  chunks_.push_back({data, size, need});
  return data;
}

Arena::Mark Arena::Remember() const {
  return {chunks_.size(), chunks_.empty() ? 0 : chunks_.back().used};
}

void Arena::ReleaseTo(Mark mark) {
  while (chunks_.size() > mark.chunk) {
    pc::Release(chunks_.back().data, chunks_.back().size);
    chunks_.pop_back();
  }
  if (!chunks_.empty()) chunks_.back().used = std::min(chunks_.back().used, mark.used);
}

}  // namespace pc

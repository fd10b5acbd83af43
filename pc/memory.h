// Memory requests that can fail, under a budget that tests (and the
// QV_MEMORY_BUDGET environment variable) can set.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace pc {

// nullptr when the budget or the system cannot meet the request.
void* Allocate(std::size_t bytes);
void Release(void* block, std::size_t bytes);

// Bytes that may be allocated from now on; SIZE_MAX for no limit.
void SetAllocationBudget(std::size_t bytes);
std::size_t AllocationBudget();
std::size_t BytesAllocated();

// Memory taken in small pieces and given back in one step: everything
// allocated since a remembered mark is released at once. Chunks count
// against the budget.
class Arena {
 public:
  Arena() = default;
  Arena(const Arena&) = delete;
  Arena& operator=(const Arena&) = delete;
  ~Arena();
  void* Allocate(std::size_t bytes);  // nullptr when memory is short
  struct Mark {
    std::size_t chunk;
    std::size_t used;
  };
  Mark Remember() const;
  void ReleaseTo(Mark mark);

 private:
  struct Chunk {
    std::uint8_t* data;
    std::size_t size;
    std::size_t used;
  };
  std::vector<Chunk> chunks_;
};

}  // namespace pc

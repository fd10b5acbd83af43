#include "maintenance/sort_engine.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

#include "pc/memory.h"
#include "pc/process.h"

namespace maintenance {
namespace {

// A slot holds a record's address, or a record of 1 to 4 bytes itself. For
// variable records it also holds their first eight bytes after the length
// byte as one number (zeros past the end), so that most comparisons of the
// byte order are one comparison of two numbers with no call and no look at
// the record's block.
struct Slot {
  std::uint8_t bytes[sizeof(const std::uint8_t*)];
  std::uint64_t key;
};

std::uint64_t KeyOf(const std::uint8_t* record) {
  const std::size_t n = record[0];
  if (n >= 8) {
    std::uint64_t bytes = 0;
    std::memcpy(&bytes, record + 1, sizeof bytes);
    if constexpr (std::endian::native == std::endian::little) bytes = __builtin_bswap64(bytes);
    return bytes;
  }
  std::uint64_t key = 0;
  for (std::size_t i = 0; i < 8; ++i) key = key << 8 | (i < n ? record[1 + i] : 0u);
  return key;
}

// The same for a record with eight readable bytes after its length byte
// whatever its length: one load, the bytes past its end masked off.
std::uint64_t KeyOfPadded(const std::uint8_t* record) {
  const std::size_t n = record[0];
  std::uint64_t bytes = 0;
  std::memcpy(&bytes, record + 1, sizeof bytes);
  if constexpr (std::endian::native == std::endian::little) bytes = __builtin_bswap64(bytes);
  if (n >= 8) return bytes;
  return n == 0 ? 0 : bytes & ~(~std::uint64_t{0} >> (8 * n));
}

// The byte order of two variable records whose keys are equal: their first
// eight bytes (or all of the shorter one) agree, so only the rest is looked at.
bool TailLess(const std::uint8_t* a, const std::uint8_t* b) {
  const std::size_t la = a[0], lb = b[0];
  const std::size_t n = std::min(la, lb);
  if (n > 8) {
    const int c = std::memcmp(a + 9, b + 9, n - 8);
    if (c != 0) return c < 0;
  }
  return la < lb;
}

// The pivot's pseudo-random numbers: a small generator of the sort's own,
// seeded once per sort, as cheap as the comparisons around it.
class PivotRandom {
 public:
  void Seed(std::uint64_t seed) { state_ = seed | 1; }
  // 0 to bound - 1; 0 when bound is 0.
  std::uint32_t Below(std::uint32_t bound) {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 7;
    state_ ^= state_ << 17;
    return static_cast<std::uint32_t>(((state_ >> 32) * bound) >> 32);
  }

 private:
  std::uint64_t state_ = 1;
};

// An entry of the page table: a pointer page of kRecordsPerPage slots.
struct Page {
  Slot* slots;
};
constexpr std::size_t kPivotBytesVariable = 256;
// Bytes past the end of the memory a caller asks for: a record at its end
// can still be read as eight bytes after its length byte (its key), and
// moved as a fixed block.
constexpr std::size_t kKeyBytes = kSortMemorySpare;
constexpr std::size_t kStackSize = 20;

struct Engine {
  std::uint16_t record_size = 0;
  std::uint16_t capacity_index = 0;
  std::uint16_t count = 0;
  std::uint8_t error = kSortDone;
  Page* pages = nullptr;
  Slot* slots = nullptr;  // the first page
  Slot* sorted = nullptr;  // the slots in order: the pages, or the radix sort's spare array
  std::uint8_t* pivot = nullptr;
};

Engine engine;
PivotRandom pivot_random;
// Every page, pivot and record block of a sort comes from here, so the end
// of a sort gives all of it back in one step.
pc::Arena arena;

// The pages lie one after the other in one block, so that slot e of the
// whole sort is also the e-th slot from the first page's start.
Slot& SlotAt(std::uint32_t e) { return engine.slots[e]; }

bool InlineRecords() { return engine.record_size >= 1 && engine.record_size <= 4; }

const std::uint8_t* RecordOf(const Slot& slot) {
  if (InlineRecords()) return slot.bytes;
  const std::uint8_t* block = nullptr;
  std::memcpy(&block, slot.bytes, sizeof block);
  return block;
}

std::size_t BytesOf(const std::uint8_t* record) {
  return engine.record_size == kVariableRecords ? std::size_t{record[0]} + 1 : engine.record_size;
}

// less compares two slots. The slots are handed in, so that the loops keep
// their address in a register.
template <typename Less>
void Quicksort(Slot* slots, std::uint32_t first, std::uint32_t last, Less less) {
  struct Range {
    std::uint32_t lo, hi;
  };
  std::array<Range, kStackSize> stack{};
  std::size_t top = 0;
  const bool inline_records = InlineRecords();
  stack[top++] = {first, last};
  while (top > 0) {
    auto [lo, hi] = stack[--top];
    while (lo < hi) {
      const std::uint32_t r = pivot_random.Below(hi - lo);
      // The pivot is a copy: the record it came from moves during the pass.
      Slot pivot = slots[lo + r];
      if (!inline_records) {
        const std::uint8_t* chosen = RecordOf(pivot);
        std::memcpy(engine.pivot, chosen, BytesOf(chosen));
        const std::uint8_t* copy = engine.pivot;
        std::memcpy(pivot.bytes, &copy, sizeof copy);
      }
      std::uint32_t i = lo, j = hi;
      while (i <= j) {
        while (less(slots[i], pivot)) ++i;
        while (less(pivot, slots[j])) --j;
        if (i <= j) {
          if (i != j) std::swap(slots[i], slots[j]);
          if (i != 65535) ++i;
          if (j != 0) --j;
        }
      }
      const auto left = static_cast<std::uint16_t>(j - lo);
      const auto right = static_cast<std::uint16_t>(hi - i);
      if (left < right) {
        if (i < hi) {
          if (top == kStackSize) {
            Quicksort(slots, i, hi, less);  // never needed: the larger range is the one pushed
          } else {
            stack[top++] = {i, hi};
          }
        }
        hi = j;
      } else {
        if (lo < j) {
          if (top == kStackSize) {
            Quicksort(slots, lo, j, less);
          } else {
            stack[top++] = {lo, j};
          }
        }
        lo = i;
      }
    }
  }
}


const std::uint8_t* AddressIn(const Slot& slot) {
  const std::uint8_t* block = nullptr;
  std::memcpy(&block, slot.bytes, sizeof block);
  return block;
}

// The byte order of two variable records by their slots.
bool SlotLess(const Slot& a, const Slot& b) {
  if (a.key != b.key) return a.key < b.key;
  return TailLess(AddressIn(a), AddressIn(b));
}

void InsertionSort(Slot* slots, std::size_t n) {
  for (std::size_t i = 1; i < n; ++i) {
    const Slot moving = slots[i];
    std::size_t j = i;
    for (; j > 0 && SlotLess(moving, slots[j - 1]); --j) slots[j] = slots[j - 1];
    slots[j] = moving;
  }
}

// Fewer records than this are sorted by insertion: the counters of a radix
// sort would cost more than the records.
constexpr std::size_t kRadixFrom = 64;
constexpr unsigned kMaxDigitBits = 12;
constexpr unsigned kMaxDigits = 6;
// Every bit of the keys is sorted by the counting passes: records of equal
// five-byte heads (the bin and the coded form's first three bytes) are
// common, and an insertion among them costs a mispredicted branch at every
// step, where a pass more over all the records costs none. Only records
// whose eight bytes are all equal are left to a comparison of their tails.
constexpr unsigned kUnsortedBits = 0;
std::uint32_t digit_counts[kMaxDigits][std::size_t{1} << kMaxDigitBits];

// The counting passes of the radix sort, one per digit of width bits from bit
// low of the keys upward; a digit that is the same in every key moves nothing. The number of
// digits is fixed here, so that counting all of them is one short run of
// instructions per record.
template <unsigned kDigits>
Slot* DigitPasses(Slot* slots, Slot* spare, std::size_t n, unsigned low, unsigned width) {
  const std::size_t buckets = std::size_t{1} << width;
  const std::uint64_t digit_mask = buckets - 1;
  for (unsigned d = 0; d < kDigits; ++d) std::memset(digit_counts[d], 0, buckets * sizeof(std::uint32_t));
  std::array<unsigned, kDigits> shifts{};
  for (unsigned d = 0; d < kDigits; ++d) shifts[d] = low + width * d;
#pragma GCC unroll 2
  for (std::size_t i = 0; i < n; ++i) {
    const std::uint64_t key = slots[i].key;
#pragma GCC unroll 6
    for (unsigned d = 0; d < kDigits; ++d) ++digit_counts[d][(key >> shifts[d]) & digit_mask];
  }
  const std::uint64_t first = slots[0].key;
  for (unsigned d = 0; d < kDigits; ++d) {
    std::uint32_t* counts = digit_counts[d];
    const unsigned shift = shifts[d];
    if (counts[(first >> shift) & digit_mask] == n) continue;
    std::uint32_t sum = 0;
    for (std::size_t b = 0; b < buckets; ++b) {
      const std::uint32_t here = counts[b];
      counts[b] = sum;
      sum += here;
    }
#pragma GCC unroll 4
    for (std::size_t i = 0; i < n; ++i) spare[counts[(slots[i].key >> shift) & digit_mask]++] = slots[i];
    std::swap(slots, spare);
  }
  return slots;
}

// Variable records by their keys: a least-significant-digit radix sort over
// only the bits of the keys' heads that differ between the records (bin
// numbers of one pass share their top bits), each digit one counting pass
// that moves the slots between the two arrays with no comparison at all.
// Records whose heads are equal keep their input order; they are then put in
// order by the rest of the key and what follows it. Gives the array that
// holds the result.
Slot* RadixSort(Slot* slots, Slot* spare, std::size_t n) {
  if (n < kRadixFrom) {
    InsertionSort(slots, n);
    return slots;
  }
  const std::uint64_t first = slots[0].key;
  std::uint64_t differ = 0;
#pragma GCC unroll 4
  for (std::size_t i = 0; i < n; ++i) differ |= slots[i].key ^ first;
  if (differ >> kUnsortedBits != 0) {
    const unsigned bits = 64 - static_cast<unsigned>(std::countl_zero(differ)) - kUnsortedBits;
    const unsigned digits = (bits + kMaxDigitBits - 1) / kMaxDigitBits;
    const unsigned width = (bits + digits - 1) / digits;
    switch (digits) {
      case 1: slots = DigitPasses<1>(slots, spare, n, kUnsortedBits, width); break;
      case 2: slots = DigitPasses<2>(slots, spare, n, kUnsortedBits, width); break;
      case 3: slots = DigitPasses<3>(slots, spare, n, kUnsortedBits, width); break;
      case 4: slots = DigitPasses<4>(slots, spare, n, kUnsortedBits, width); break;
      case 5: slots = DigitPasses<5>(slots, spare, n, kUnsortedBits, width); break;
      default: slots = DigitPasses<6>(slots, spare, n, kUnsortedBits, width); break;
    }
  }
  for (std::size_t i = 0; i + 1 < n;) {
    const std::uint64_t head = slots[i].key >> kUnsortedBits;
    if (slots[i + 1].key >> kUnsortedBits != head) {
      ++i;
      continue;
    }
    std::size_t j = i + 2;
    while (j < n && slots[j].key >> kUnsortedBits == head) ++j;
    if (j - i < kRadixFrom) {
      InsertionSort(slots + i, j - i);
    } else {
      std::sort(slots + i, slots + j, SlotLess);
    }
    i = j;
  }
  return slots;
}

}  // namespace

bool VariableRecordLess(const std::uint8_t* a, const std::uint8_t* b) {
  const std::size_t la = a[0], lb = b[0];
  const int c = std::memcmp(a + 1, b + 1, std::min(la, lb));
  return c < 0 || (c == 0 && la < lb);
}

std::uint8_t SortRecords(std::uint16_t capacity, std::uint16_t record_size, SortInput input,
                         SortLess less, SortOutput output) {
  engine = Engine{};
  engine.record_size = record_size;
  if (capacity == 0) capacity = 65535;
  engine.capacity_index = static_cast<std::uint16_t>(capacity - 1);
  const pc::Arena::Mark mark = arena.Remember();

  const std::size_t page_count = (std::size_t{capacity} + kRecordsPerPage - 1) / kRecordsPerPage;
  engine.pivot = static_cast<std::uint8_t*>(
      arena.Allocate(record_size == kVariableRecords ? kPivotBytesVariable : record_size));
  engine.pages = static_cast<Page*>(arena.Allocate(page_count * sizeof(Page)));
  if (engine.pivot == nullptr || engine.pages == nullptr) engine.error = kSortNoMemory;
  if (engine.error == kSortDone) {
    const std::size_t page_bytes = kRecordsPerPage * sizeof(Slot);
    engine.slots = static_cast<Slot*>(arena.Allocate(page_count * page_bytes));
    if (engine.slots == nullptr) {
      engine.error = kSortNoMemory;
    } else {
      for (std::size_t p = 0; p < page_count; ++p) engine.pages[p].slots = engine.slots + p * kRecordsPerPage;
      engine.sorted = engine.slots;
    }
  }

  if (engine.error == kSortDone) {
    input();
    if (engine.error == kSortDone) {
      if (engine.count > 1) {
        if (less == VariableRecordLess && record_size == kVariableRecords) {
          Slot* spare = nullptr;
          if (engine.count >= kRadixFrom) {
            spare = static_cast<Slot*>(arena.Allocate(std::size_t{engine.count} * sizeof(Slot)));
            if (spare == nullptr) engine.error = kSortNoMemory;
          }
          if (engine.error == kSortDone) engine.sorted = RadixSort(engine.slots, spare, engine.count);
        } else {
          pivot_random.Seed(pc::RandomBelow(0xFFFFFFFFu) * std::uint64_t{0x9E3779B97F4A7C15u});
          Quicksort(engine.slots, 0, engine.count - 1u,
                    [less](const Slot& a, const Slot& b) { return less(RecordOf(a), RecordOf(b)); });
        }
      }
    }
    if (engine.error == kSortDone) {
      engine.capacity_index = engine.count;
      engine.count = 0;
      output();
    }
  }
  const std::uint8_t error = engine.error;
  arena.ReleaseTo(mark);
  engine = Engine{};
  return error;
}

std::uint8_t* SortMemory(std::size_t bytes) {
  if (engine.slots == nullptr) return nullptr;
  auto* block = static_cast<std::uint8_t*>(arena.Allocate(bytes + kKeyBytes));
  if (block == nullptr) {
    engine.error = kSortNoMemory;
    return nullptr;
  }
  return block;
}

bool PutRecord(const std::uint8_t* record) {
  if (engine.slots == nullptr) return false;
  if (engine.count > engine.capacity_index) {
    engine.error = kSortTooMany;
    return false;
  }
  Slot& slot = SlotAt(engine.count);
  if (InlineRecords()) {
    std::memcpy(slot.bytes, record, engine.record_size);
  } else {
    const std::size_t bytes = BytesOf(record);
    // With the spare end of all the sort's memory, for TakeRecords.
    auto* block = static_cast<std::uint8_t*>(arena.Allocate(bytes + kKeyBytes));
    if (block == nullptr) {
      engine.error = kSortNoMemory;
      return false;
    }
    std::memcpy(block, record, bytes);
    std::memcpy(slot.bytes, &block, sizeof block);
    if (engine.record_size == kVariableRecords) slot.key = KeyOf(record);
  }
  ++engine.count;
  return true;
}

bool PutRecordInPlace(const std::uint8_t* record) {
  if (engine.slots == nullptr || engine.record_size != kVariableRecords) return false;
  if (engine.count > engine.capacity_index) {
    engine.error = kSortTooMany;
    return false;
  }
  Slot& slot = SlotAt(engine.count);
  std::memcpy(slot.bytes, &record, sizeof record);
  slot.key = KeyOfPadded(record);
  ++engine.count;
  return true;
}

std::size_t PutRecordsInPlace(const std::uint8_t* block, std::size_t bytes) {
  if (engine.slots == nullptr || engine.record_size != kVariableRecords) return 0;
  std::size_t at = 0;
  std::uint32_t count = engine.count;
  const std::uint32_t last = engine.capacity_index;
  Slot* slots = engine.slots;
  while (at < bytes && bytes - at > block[at]) {
    if (count > last) {
      engine.error = kSortTooMany;
      break;
    }
    const std::uint8_t* record = block + at;
    std::memcpy(slots[count].bytes, &record, sizeof record);
    slots[count].key = KeyOfPadded(record);
    ++count;
    at += std::size_t{block[at]} + 1;
  }
  engine.count = static_cast<std::uint16_t>(count);
  return at;
}

std::size_t TakeRecords(std::uint8_t* out, std::size_t room) {
  if (engine.slots == nullptr || engine.record_size != kVariableRecords) return 0;
  std::size_t used = 0;
  std::uint32_t count = engine.count;
  const std::uint32_t end = engine.capacity_index;
  const Slot* sorted = engine.sorted;
  // No fetching ahead: a pass's records lie in a few blocks that the cache
  // holds, having just been read and sorted.
  for (; count < end; ++count) {
    const std::uint8_t* record = AddressIn(sorted[count]);
    const std::size_t bytes = std::size_t{record[0]} + 1;
    if (room - used < bytes) break;
    // Most records are moved as a fixed block, which the spare ends of the
    // sort's memory and of the caller's buffer leave room for.
    if (bytes <= 16) {
      std::memcpy(out + used, record, 16);
    } else if (bytes <= kSortMemorySpare) {
      std::memcpy(out + used, record, kSortMemorySpare);
    } else {
      std::memcpy(out + used, record, bytes);
    }
    used += bytes;
  }
  engine.count = static_cast<std::uint16_t>(count);
  return used;
}

bool GetRecord(std::uint8_t* buffer) {
  const std::uint8_t* record = NextRecord();
  if (record == nullptr) return false;
  std::memcpy(buffer, record, BytesOf(record));
  return true;
}

const std::uint8_t* NextRecord() {
  if (engine.slots == nullptr || engine.count >= engine.capacity_index) return nullptr;
  // The records lie in the order they came in: the ones asked for next are
  // fetched into the cache ahead of time.
  constexpr std::uint32_t kAhead = 8;
  if (!InlineRecords() && std::uint32_t{engine.count} + kAhead < engine.capacity_index)
    __builtin_prefetch(RecordOf(engine.sorted[engine.count + kAhead]));
  return RecordOf(engine.sorted[engine.count++]);
}

}  // namespace maintenance

// Any bytes as a work file: its whole records, handed to the sort engine
// where they lie in blocks of odd sizes, come out complete and in byte
// order, taken out into buffers of odd sizes; a record cut by the end of the
// bytes is none. The sizes come from the input's first two bytes.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "maintenance/sort_engine.h"

namespace {

using Record = std::vector<std::uint8_t>;

const std::uint8_t* bytes = nullptr;
std::size_t size = 0;
std::size_t block_size = 1;
std::size_t room = 256;
std::vector<Record> taken;

bool Input() {
  std::uint8_t* memory = maintenance::SortMemory(size);
  if (memory == nullptr) return false;
  std::memcpy(memory, bytes, size);
  std::size_t at = 0;
  while (at < size) {
    const std::size_t offer = std::min(size - at, std::max(block_size, std::size_t{memory[at]} + 1));
    const std::size_t used = maintenance::PutRecordsInPlace(memory + at, offer);
    if (used == 0) break;  // the rest is a record cut short
    at += used;
  }
  return true;
}

void Output() {
  std::vector<std::uint8_t> out(room + maintenance::kSortMemorySpare);
  while (const std::size_t used = maintenance::TakeRecords(out.data(), room)) {
    if (used > room) std::abort();
    for (std::size_t at = 0; at < used; at += std::size_t{out[at]} + 1) {
      if (at + out[at] + 1 > used) std::abort();
      taken.emplace_back(out.begin() + static_cast<std::ptrdiff_t>(at),
                         out.begin() + static_cast<std::ptrdiff_t>(at + out[at] + 1));
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t length) {
  if (length < 2) return 0;
  block_size = 1 + data[0] * 4;
  room = 256 + data[1] * 8;
  bytes = data + 2;
  size = length - 2;
  std::vector<Record> expected;
  for (std::size_t at = 0; at < size && size - at > bytes[at]; at += std::size_t{bytes[at]} + 1)
    expected.emplace_back(bytes + at, bytes + at + bytes[at] + 1);
  taken.clear();
  const std::uint8_t error = maintenance::SortRecords(0, maintenance::kVariableRecords, Input,
                                                      maintenance::VariableRecordLess, Output);
  if (expected.size() > 65535) {
    if (error != maintenance::kSortTooMany) std::abort();
    return 0;
  }
  if (error != maintenance::kSortDone) std::abort();
  std::sort(expected.begin(), expected.end(),
            [](const Record& a, const Record& b) { return maintenance::VariableRecordLess(a.data(), b.data()); });
  if (taken != expected) std::abort();
  return 0;
}

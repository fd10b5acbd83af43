// The in-memory sorter of the external sort: records handed in one at a time
// by the caller's input procedure, sorted in slots of pointer pages, handed
// back in ascending order to the caller's output procedure. One sort at a time.
#pragma once
#include <cstddef>
#include <cstdint>

namespace maintenance {

enum SortError : std::uint8_t {
  kSortDone = 0,
  kSortNoMemory = 1,
  kSortTooMany = 2,
};

// Record size 0: variable-length records whose first byte is the number of
// bytes that follow. 1 to 4: fixed records kept in the slots themselves.
// Above 4: fixed records, each in a block of its own.
inline constexpr std::uint16_t kVariableRecords = 0;
inline constexpr std::size_t kRecordsPerPage = 4096;

// The input procedure calls PutRecord until its records are used up; false
// means an error is set and the sort should stop. The less procedure gets two
// records (length byte included for variable records). The output procedure
// calls GetRecord until it gives false.
using SortInput = bool (*)();
using SortLess = bool (*)(const std::uint8_t* a, const std::uint8_t* b);
using SortOutput = void (*)();

// The byte order of variable records: unsigned bytes after the length byte,
// the shorter first when one is a prefix of the other. Passed as the less
// procedure it is compared inline, without a call per comparison.
bool VariableRecordLess(const std::uint8_t* a, const std::uint8_t* b);

// Capacity 0 means 65535. Returns the error byte. All memory taken during
// the sort is given back in one step before it returns.
std::uint8_t SortRecords(std::uint16_t capacity, std::uint16_t record_size, SortInput input,
                         SortLess less, SortOutput output);

bool PutRecord(const std::uint8_t* record);
// Copies the next record into buffer (256 bytes hold any variable record).
bool GetRecord(std::uint8_t* buffer);

// Without copies, for variable records. SortMemory gives memory of the sort
// (nullptr, with error 1, when it is short), given back with the rest when
// the sort ends; records read into it are handed in where they lie.
// NextRecord gives the next record in order where it lies, nullptr after the
// last; it stays valid until the sort returns.
// Every record that lies in it can be read as kSortMemorySpare bytes from its
// start, whatever its length.
inline constexpr std::size_t kSortMemorySpare = 64;
std::uint8_t* SortMemory(std::size_t bytes);
bool PutRecordInPlace(const std::uint8_t* record);  // the record lies in SortMemory
const std::uint8_t* NextRecord();
// The same for many records at once. PutRecordsInPlace hands in the whole
// records at the start of [block, block + bytes) (in SortMemory) and gives
// the bytes they take, less when it stops at one beyond the capacity (error
// 2 is then set); a record cut by the end is left. TakeRecords copies the
// next records in order, whole, into out, as many as room bytes hold, and
// gives their bytes (0 after the last); out holds room + kSortMemorySpare.
std::size_t PutRecordsInPlace(const std::uint8_t* block, std::size_t bytes);
std::size_t TakeRecords(std::uint8_t* out, std::size_t room);

}  // namespace maintenance

/*
 * Sorts generated record sets with the engine and compares what comes out, record for record, with
 * a standard library sort of the same input. A test fills given or in_place_given, SortRecords
 * calls back into an input procedure that hands those records in, and an output procedure gathers
 * the results in taken. The less procedure picks the algorithm: VariableRecordLess with variable
 * records takes the radix path, while CalledLess and FixedLess take the quicksort. The mode
 * variables fixed_size and batched have to be set before a sort starts, and fixed_size also before
 * Expected is called. Memory tests lower the allocation budget to make the engine run short.
 */
#include "maintenance/sort_engine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "pc/memory.h"

namespace maintenance {
namespace {

using Record = std::vector<std::uint8_t>;

// The procedures are plain functions, so the records they move live here.
std::vector<Record> given;
std::vector<Record> taken;
std::size_t fixed_size = 0;  // 0: variable records
// SortRecords does not look at the input procedure's result, it goes by its own error byte; this
// keeps the refusal so that a test can see it.
bool input_result = true;

bool Input() {
  for (const Record& r : given) {
    if (!PutRecord(r.data())) {
      input_result = false;
      return false;
    }
  }
  return true;
}

void Output() {
  // 256 bytes are the length byte and the 255 bytes it can announce at most.
  std::uint8_t buffer[256];
  while (GetRecord(buffer)) {
    const std::size_t size = fixed_size == 0 ? std::size_t{buffer[0]} + 1 : fixed_size;
    taken.emplace_back(buffer, buffer + size);
  }
}

// Through a call, to test the general path beside the inline one.
bool CalledLess(const std::uint8_t* a, const std::uint8_t* b) { return VariableRecordLess(a, b); }

// A less procedure is given two addresses and no length, so the record size comes from fixed_size.
// The bytes compare as unsigned numbers: 254 comes after 127.
bool FixedLess(const std::uint8_t* a, const std::uint8_t* b) {
  return std::lexicographical_compare(a, a + fixed_size, b, b + fixed_size);
}

// Puts the length byte in front: "ab" becomes {2, 'a', 'b'}. One byte holds the length, so the
// text may have at most 255 bytes.
Record Variable(const std::string& bytes) {
  Record r(bytes.size() + 1);
  r[0] = static_cast<std::uint8_t>(bytes.size());
  std::copy(bytes.begin(), bytes.end(), r.begin() + 1);
  return r;
}

// The reference order. Under both comparisons two records are equal only when their bytes are the
// same, so an engine path that is not stable still has to give exactly this list.
std::vector<Record> Expected(std::vector<Record> records) {
  std::stable_sort(records.begin(), records.end(), [](const Record& a, const Record& b) {
    if (fixed_size != 0) return FixedLess(a.data(), b.data());
    return VariableRecordLess(a.data(), b.data());
  });
  return records;
}

// The fixed_size of 0 is also the engine's kVariableRecords, so one variable drives the engine,
// the output procedure and the reference. Clearing taken first lets a test see that a failed sort
// gave nothing out.
std::uint8_t Sort(std::vector<Record> records, SortLess less, std::uint16_t capacity = 0) {
  given = std::move(records);
  taken.clear();
  input_result = true;
  return SortRecords(capacity, static_cast<std::uint16_t>(fixed_size), Input, less, Output);
}

class SortEngineTest : public ::testing::Test {
 protected:
  // The budget and fixed_size outlive a test, so each test starts from no limit and variable
  // records.
  void SetUp() override {
    pc::SetAllocationBudget(std::numeric_limits<std::size_t>::max());
    fixed_size = 0;
  }
  // Runs also when an ASSERT has left a test early with a small budget still set.
  void TearDown() override { pc::SetAllocationBudget(std::numeric_limits<std::size_t>::max()); }
};

// Gives words of 1 to max_length bytes. The fixed seed makes a failing set come back the same on
// the next run.
std::vector<Record> RandomWords(std::size_t count, unsigned seed, std::size_t max_length = 12) {
  std::mt19937 random(seed);
  std::vector<Record> records;
  for (std::size_t i = 0; i < count; ++i) {
    std::string bytes(1 + random() % max_length, '\0');
    // Few distinct bytes, so that prefixes and repeats are common; 0 and 255 included.
    for (char& c : bytes) c = static_cast<char>(std::array<int, 4>{0, 1, 128, 255}[random() % 4]);
    records.push_back(Variable(bytes));
  }
  return records;
}

struct OrderCase {
  // The set is built by a function when a test asks for it; the name goes into the trace of a
  // failure.
  const char* name;
  std::vector<Record> (*make)();
};

std::vector<Record> Ascending() {
  std::vector<Record> r;
  // The high byte goes first, so byte order is number order: 300 becomes {2, 1, 44}, after 255 as
  // {2, 0, 255}.
  for (int i = 0; i < 5000; ++i) r.push_back(Variable({static_cast<char>(i >> 8), static_cast<char>(i & 255)}));
  return r;
}
std::vector<Record> Descending() {
  std::vector<Record> r = Ascending();
  std::reverse(r.begin(), r.end());
  return r;
}
// Equal keys leave the radix sort no digit to move by, and the whole set is one run of equal
// heads, long enough for std::sort. In the quicksort both scans stop at records equal to the
// pivot, which keeps the ranges balanced.
std::vector<Record> AllEqual() { return std::vector<Record>(3000, Variable("same")); }
std::vector<Record> Random() { return RandomWords(20000, 7); }
std::vector<Record> Prefixes() {
  std::vector<Record> r;
  // These are 51 records, fewer than kRadixFrom, so the radix path sorts them by insertion alone,
  // from reversed input. Those of 8 bytes and more share one key and are told apart by length. The
  // last one is the empty record.
  for (int n = 50; n >= 0; --n) r.push_back(Variable(std::string(static_cast<std::size_t>(n), 'a')));
  return r;
}
// Records that agree in their first eight bytes or more, zeros among them,
// and heads cut short inside those eight: the order past the first eight
// bytes and between a record and its zero-padded prefix.
std::vector<Record> SharedHeads() {
  const Record head = {8, 0x01, 0x00, 0x80, 0xFF, 0x00, 0x01, 0x02, 0x00};
  std::vector<Record> r;
  for (const Record& tail : RandomWords(3000, 13, 10)) {
    Record long_one = head;
    // The tail's own length byte is skipped and the joined record gets a new one: the 9 elements
    // of head and a tail of 3 bytes make 12 elements, so the length is 11.
    long_one.insert(long_one.end(), tail.begin() + 1, tail.end());
    long_one[0] = static_cast<std::uint8_t>(long_one.size() - 1);
    r.push_back(long_one);
  }
  // Keys are padded with zeros, so the cut at 7 bytes has the same key as the whole head, whose
  // eighth byte is 0. Only the length puts the shorter one first.
  for (std::size_t n = 0; n <= 8; ++n) {
    Record cut(head.begin(), head.begin() + static_cast<std::ptrdiff_t>(n + 1));
    cut[0] = static_cast<std::uint8_t>(n);
    r.push_back(cut);
  }
  r.push_back({9, 0x01, 0x00, 0x80, 0xFF, 0x00, 0x01, 0x02, 0x00, 0x00});
  // Its first eight bytes are also the padded key of the cuts at 4 and 5 bytes, so the order of
  // these three rests on their lengths 4, 5 and 9.
  r.push_back({9, 0x01, 0x00, 0x80, 0xFF, 0x00, 0x00, 0x00, 0x00, 0x00});
  return r;
}
// With fewer than two records the engine skips sorting but still calls the output procedure; two
// is the smallest set that is sorted.
std::vector<Record> Single() { return {Variable("x")}; }
std::vector<Record> Two() { return {Variable("b"), Variable("a")}; }
std::vector<Record> None() { return {}; }

const OrderCase kOrders[] = {
    {"ascending", Ascending}, {"descending", Descending}, {"equal", AllEqual}, {"random", Random},
    {"prefixes", Prefixes},   {"shared heads", SharedHeads}, {"single", Single},         {"two", Two},       {"none", None},
};

TEST_F(SortEngineTest, VariableRecordsComeOutInByteOrderWithEveryRecordKept) {
  for (const OrderCase& c : kOrders) {
    // The engine compares the function's address, so the same order given through CalledLess goes
    // to the quicksort instead of the radix sort.
    for (SortLess less : {VariableRecordLess, CalledLess}) {
      SCOPED_TRACE(c.name);
      const std::vector<Record> records = c.make();
      ASSERT_EQ(Sort(records, less), kSortDone);
      EXPECT_EQ(taken, Expected(records));
    }
  }
}

TEST_F(SortEngineTest, FixedRecordsInSlotsAndInBlocks) {
  // Sizes up to 4 lie in the slots themselves, and from 5 on a slot holds an address; 4 and 5
  // stand on either side of that border.
  for (std::size_t size : {1u, 2u, 4u, 5u, 9u}) {
    SCOPED_TRACE(size);
    fixed_size = size;
    std::mt19937 random(static_cast<unsigned>(size));
    std::vector<Record> records(6000, Record(size));
    // The bytes become 0, 127 or 254, so repeats are frequent and values above 127 would show a
    // signed comparison.
    for (Record& r : records)
      for (auto& b : r) b = static_cast<std::uint8_t>(random() % 3 * 127);
    ASSERT_EQ(Sort(records, FixedLess), kSortDone);
    EXPECT_EQ(taken, Expected(records));
  }
}

TEST_F(SortEngineTest, CapacityZeroTakesTheFullCountOfRecords) {
  // 65535 is the highest value of the engine's 16-bit count. Words of at most 4 bytes out of four
  // values give 340 different records, so nearly all of these are duplicates.
  const std::vector<Record> records = RandomWords(65535, 3, 4);
  ASSERT_EQ(Sort(records, VariableRecordLess, 0), kSortDone);
  EXPECT_EQ(taken, Expected(records));
}

TEST_F(SortEngineTest, MoreRecordsThanTheCapacityIsErrorTwoAndNothingComesOut) {
  struct Case {
    std::uint16_t capacity;
    std::size_t records;
  };
  // The record after the last allowed one is refused: with capacity 1 the highest index is 0, and
  // the second record arrives at count 1. Capacity 0 stands for 65535, so there it is the 65536th.
  for (const Case& c : {Case{1, 2}, Case{100, 101}, Case{0, 65536}}) {
    SCOPED_TRACE(c.records);
    EXPECT_EQ(Sort(RandomWords(c.records, 5, 3), VariableRecordLess, c.capacity), kSortTooMany);
    EXPECT_FALSE(input_result);
    EXPECT_TRUE(taken.empty());
  }
  // Exactly the capacity is fine.
  EXPECT_EQ(Sort(RandomWords(100, 5, 3), VariableRecordLess, 100), kSortDone);
  EXPECT_EQ(taken.size(), 100u);
}

TEST_F(SortEngineTest, MemoryShortIsErrorOneAndAllMemoryComesBack) {
  const std::size_t before = pc::BytesAllocated();
  // Too little for the pointer pages; then enough for the pages (15 of 4096
  // slots) but not for the records.
  for (std::size_t budget : {std::size_t{1000}, std::size_t{200} * 1024, std::size_t{1300} * 1024}) {
    SCOPED_TRACE(budget);
    // The budget is set on top of what is already allocated, so that each round leaves the sort
    // the same room whatever came before.
    pc::SetAllocationBudget(before + budget);
    EXPECT_EQ(Sort(RandomWords(60000, 11, 40), VariableRecordLess, 60000), kSortNoMemory);
    EXPECT_TRUE(taken.empty());
    EXPECT_EQ(pc::BytesAllocated(), before);
  }
  pc::SetAllocationBudget(std::numeric_limits<std::size_t>::max());
  // The same input has to sort once the limit is gone, which shows that the failed sorts left no
  // state behind.
  EXPECT_EQ(Sort(RandomWords(60000, 11, 40), VariableRecordLess, 60000), kSortDone);
  EXPECT_EQ(pc::BytesAllocated(), before);
}

// The records handed in where they lie, in the sort's own memory, and
// taken out where they lie: the path of the sort passes.
std::vector<Record> in_place_given;
bool batched = false;  // many records a call, in blocks and buffers of odd sizes
// Packs all records end to end in one block of the sort's memory, since PutRecordsInPlace finds
// the next record by the length of the one before. The slots keep addresses into this block, so it
// has to stay put until the output is done.
bool InPlaceInput() {
  std::size_t bytes = 0;
  for (const Record& r : in_place_given) bytes += r.size();
  std::uint8_t* block = SortMemory(bytes);
  if (block == nullptr) return false;
  std::uint8_t* at = block;
  for (const Record& r : in_place_given) {
    std::copy(r.begin(), r.end(), at);
    // A short record's key is loaded before the following record is written; the bytes past its
    // end are masked off, so their contents do not matter.
    if (!batched && !PutRecordInPlace(at)) return false;
    at += r.size();
  }
  if (!batched) return true;
  std::mt19937 random(3);
  std::size_t taken_bytes = 0;
  while (taken_bytes < bytes) {
    // An offer of 1 to 700 bytes often ends inside a record. Of two records of 4 and 9 bytes, an
    // offer of 10 takes 4, and the next offer starts at the second record. An offer too short for
    // even one record takes 0 and is tried again with another size.
    const std::size_t offer = std::min(bytes - taken_bytes, std::size_t{1 + random() % 700});
    const std::size_t used = PutRecordsInPlace(block + taken_bytes, offer);
    taken_bytes += used;
    // Stopped short of a whole record: beyond the capacity.
    if (used < offer && offer - used > block[taken_bytes]) return false;
    if (used == 0 && offer == bytes - taken_bytes) return false;  // a record cut by the end
  }
  return true;
}
void InPlaceOutput() {
  if (!batched) {
    while (const std::uint8_t* r = NextRecord()) taken.emplace_back(r, r + r[0] + 1);
    return;
  }
  std::mt19937 random(5);
  // The spare end is needed because TakeRecords moves short records as blocks of 16 or 64 bytes,
  // which can write past the bytes it reports.
  std::vector<std::uint8_t> out(256 + 700 + kSortMemorySpare);
  for (;;) {
    // With at least 256 bytes of room the longest record fits, so a result of 0 can only mean that
    // the records are used up.
    const std::size_t room = 256 + random() % 700;
    const std::size_t used = TakeRecords(out.data(), room);
    if (used == 0) break;
    EXPECT_LE(used, room);
    for (std::size_t at = 0; at < used; at += std::size_t{out[at]} + 1)
      taken.emplace_back(out.begin() + static_cast<std::ptrdiff_t>(at),
                         out.begin() + static_cast<std::ptrdiff_t>(at + out[at] + 1));
  }
}
// Leaves batched as the caller set it, which decides how both procedures work.
std::uint8_t SortInPlace(std::vector<Record> records, std::uint16_t capacity = 0) {
  in_place_given = std::move(records);
  taken.clear();
  return SortRecords(capacity, kVariableRecords, InPlaceInput, VariableRecordLess, InPlaceOutput);
}

// Records of every length from 0 to 255 bytes, over few byte values so that
// long shared heads, zero bytes and prefixes are common.
std::vector<Record> EveryLength() {
  std::mt19937 random(29);
  std::vector<Record> r;
  for (int round = 0; round < 8; ++round) {
    for (std::size_t n = 0; n <= 255; ++n) {
      Record record(n + 1, 0);
      record[0] = static_cast<std::uint8_t>(n);
      // The first five bytes are 7 and fill the part of the key that the digit passes sort by. The
      // 2008 records of 5 bytes and more therefore stay one run, ordered by the rest of the key,
      // the tail and the length.
      for (std::size_t i = 1; i <= n; ++i) record[i] = static_cast<std::uint8_t>(i < 6 ? 7 : random() % 3);
      r.push_back(record);
    }
  }
  return r;
}
// Keys that differ in every one of their 64 bits, and in only the lowest few.
std::vector<Record> WideKeys() {
  std::mt19937 random(31);
  std::vector<Record> r;
  for (int i = 0; i < 30000; ++i) {
    // Each record has 2 to 11 bytes after its length byte. The random keys differ in all 40 bits
    // above the lowest 24, which makes four digits of 10 bits, the most passes the radix sort has.
    Record record(1 + 2 + random() % 10);
    record[0] = static_cast<std::uint8_t>(record.size() - 1);
    for (std::size_t b = 1; b < record.size(); ++b) record[b] = static_cast<std::uint8_t>(random());
    r.push_back(record);
  }
  return r;
}
std::vector<Record> NarrowKeys() {
  std::mt19937 random(37);
  std::vector<Record> r;
  // The keys differ in their last byte alone, within the 24 bits the digit passes leave out, so no
  // pass runs and std::sort does all the ordering.
  for (int i = 0; i < 5000; ++i) r.push_back({9, 1, 2, 3, 4, 5, 6, 7, static_cast<std::uint8_t>(random() % 4), 9});
  return r;
}
// Sort records as the distribution makes them: bin, then coded form.
std::vector<Record> LikeWords() {
  std::mt19937 random(41);
  std::vector<Record> r;
  for (int i = 0; i < 65535; ++i) {
    const auto bin = static_cast<unsigned>(std::uint32_t{1230} + random() % 410u);  // the fourth work file's bins
    // The bin goes in high byte first so that byte order is bin order. Bins 1230 to 1639 share
    // their top six bits, which leaves 34 bits to sort by: three digits of 12 bits.
    Record record = {0, static_cast<std::uint8_t>(bin >> 8), static_cast<std::uint8_t>(bin)};
    const std::size_t coded = 1 + random() % 12;
    for (std::size_t b = 0; b < coded; ++b) record.push_back(static_cast<std::uint8_t>(random() % 40));
    record[0] = static_cast<std::uint8_t>(record.size() - 1);
    r.push_back(record);
  }
  return r;
}
std::vector<Record> SortedWords() { return Expected(LikeWords()); }
std::vector<Record> ReversedWords() {
  std::vector<Record> r = SortedWords();
  std::reverse(r.begin(), r.end());
  return r;
}
// More records with one key than insertion is used for.
std::vector<Record> ManyOnOneKey() {
  // One set holds 3003 records with the head's key: the 3000 long ones, the head, its cut at 7
  // bytes and the one with a zero added. The second copy doubles that and gives every record a
  // twin.
  std::vector<Record> r = SharedHeads();
  const std::vector<Record> more = SharedHeads();
  r.insert(r.end(), more.begin(), more.end());
  return r;
}

const OrderCase kInPlaceOrders[] = {
    {"sorted", SortedWords},       {"reversed", ReversedWords}, {"equal", AllEqual},
    {"random", Random},            {"like words", LikeWords},   {"every length", EveryLength},
    {"wide keys", WideKeys},       {"narrow keys", NarrowKeys}, {"shared heads", SharedHeads},
    {"many on one key", ManyOnOneKey}, {"prefixes", Prefixes},  {"single", Single},
    {"two", Two},                  {"none", None},
};

TEST_F(SortEngineTest, RecordsHandedInWhereTheyLieComeOutInByteOrder) {
  for (bool many : {false, true}) {
    batched = many;
    for (const OrderCase& c : kInPlaceOrders) {
      SCOPED_TRACE(std::string(c.name) + (many ? ", many a call" : ", one a call"));
      const std::vector<Record> records = c.make();
      ASSERT_EQ(SortInPlace(records), kSortDone);
      EXPECT_EQ(taken, Expected(records));
    }
  }
  // The fixture does not reset batched, so it is put back here for the tests that follow.
  batched = false;
}

TEST_F(SortEngineTest, RecordsTakenManyACallAfterTheCopyingInput) {
  const std::vector<Record> records = EveryLength();
  given = records;
  taken.clear();
  batched = true;
  // Records that PutRecord copied lie in separate blocks, each with its own spare end, so
  // TakeRecords can read them as fixed blocks too.
  ASSERT_EQ(SortRecords(0, kVariableRecords, Input, VariableRecordLess, InPlaceOutput), kSortDone);
  batched = false;
  EXPECT_EQ(taken, Expected(records));
}

TEST_F(SortEngineTest, EveryLengthThroughTheCopyingPathAndThroughAGivenLess) {
  // The quicksort copies its pivot into a buffer of 256 bytes, which a record of 255 bytes fills
  // completely.
  for (SortLess less : {VariableRecordLess, CalledLess}) {
    const std::vector<Record> records = EveryLength();
    ASSERT_EQ(Sort(records, less), kSortDone);
    EXPECT_EQ(taken, Expected(records));
  }
}

TEST_F(SortEngineTest, InPlaceRecordsBeyondTheCapacityOrTheMemoryEndTheSort) {
  const std::size_t before = pc::BytesAllocated();
  for (bool many : {false, true}) {
    batched = many;
    // One record a call, PutRecordInPlace refuses the 101st; many a call, PutRecordsInPlace stops
    // before it and returns fewer bytes than whole records were offered.
    EXPECT_EQ(SortInPlace(RandomWords(101, 5, 3), 100), kSortTooMany);
    EXPECT_TRUE(taken.empty());
  }
  batched = false;
  // Room for the pages of 60000 slots, not for the records' block as well.
  pc::SetAllocationBudget(before + std::size_t{1000} * 1024);
  // The slots take 15 pages of 64 KiB, 960 of the 1000 KiB, and the block for all the words needs
  // more than the rest.
  EXPECT_EQ(SortInPlace(RandomWords(60000, 11, 40), 60000), kSortNoMemory);
  EXPECT_TRUE(taken.empty());
  EXPECT_EQ(pc::BytesAllocated(), before);
  pc::SetAllocationBudget(std::numeric_limits<std::size_t>::max());
  // Outside a sort no memory is given.
  EXPECT_EQ(SortMemory(10), nullptr);
  EXPECT_EQ(NextRecord(), nullptr);
  EXPECT_EQ(pc::BytesAllocated(), before);
}

TEST_F(SortEngineTest, OutsideASortNothingIsTakenOrGiven) {
  const Record r = Variable("a");
  std::uint8_t buffer[256];
  // The engine has no slots outside SortRecords, and each of these calls checks that before it
  // touches a record or the buffer.
  EXPECT_FALSE(PutRecord(r.data()));
  EXPECT_FALSE(PutRecordInPlace(r.data()));
  EXPECT_FALSE(GetRecord(buffer));
}

}  // namespace
}  // namespace maintenance

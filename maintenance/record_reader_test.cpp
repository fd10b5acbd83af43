#include "maintenance/record_reader.h"

#include <gtest/gtest.h>

#include <random>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "pc/testing/scratch_dir.h"

namespace maintenance {
namespace {

// The records of a file through runs of them, a single record taken between
// runs now and then, as the merge mixes the two.
std::vector<std::string> ByRuns(const std::string& path, std::size_t block) {
  pc::File file;
  EXPECT_EQ(file.Open(path, pc::OpenMode::kRead), 0);
  RecordReader reader(file, block);
  std::vector<std::string> got;
  for (int turn = 0;; ++turn) {
    if (turn % 3 == 2) {
      const std::uint8_t* r = reader.Next();
      if (r == nullptr) break;
      got.emplace_back(reinterpret_cast<const char*>(r + 1), r[0]);
      continue;
    }
    const std::span<const std::uint8_t> run = reader.NextRun();
    if (run.empty()) break;
    for (std::size_t at = 0; at < run.size(); at += std::size_t{run[at]} + 1) {
      EXPECT_LT(std::size_t{run[at]}, run.size() - at) << "a record cut short in a run";
      got.emplace_back(reinterpret_cast<const char*>(run.data() + at + 1), run[at]);
    }
  }
  EXPECT_TRUE(reader.NextRun().empty());
  EXPECT_EQ(reader.Error(), 0);
  return got;
}

// Every record whole, also across the blocks; a record cut short by the end
// of the file is none, and reading stops there.
TEST(RecordReaderTest, RecordsAcrossBlocksAndACutShortEnd) {
  struct Case {
    std::string bytes;
    std::vector<std::string> records;
    std::size_t block;
  };
  const std::string big(255, 'x');
  const Case cases[] = {
      {"", {}, 8},
      {std::string("\x02" "ab\x00\x01z", 6), {"ab", "", "z"}, 4},
      {"\x03" "abc\x05" "de", {"abc"}, 4},
      {std::string(1, '\xFF') + big + "\x01q", {big, "q"}, 256},
      {"\x01", {}, 8},
  };
  for (const Case& c : cases) {
    pc::testing::ScratchDir dir;
    dir.Write("R", c.bytes);
    pc::File file;
    ASSERT_EQ(file.Open(dir.PathOf("R"), pc::OpenMode::kRead), 0);
    RecordReader reader(file, c.block);
    std::vector<std::string> got;
    while (!reader.AtEnd()) {
      const std::uint8_t* r = reader.Next();
      if (r == nullptr) continue;
      got.emplace_back(reinterpret_cast<const char*>(r + 1), r[0]);
    }
    EXPECT_EQ(got, c.records);
    EXPECT_EQ(reader.Next(), nullptr);
    EXPECT_EQ(reader.Error(), 0);
    EXPECT_EQ(ByRuns(dir.PathOf("R"), c.block), c.records);
  }
}

// Records of every length, lying across the block edges in every way, come
// back whole and in order.
TEST(RecordReaderTest, RandomRecordsAcrossEveryBlockEdge) {
  std::mt19937 random(2718);
  for (const std::size_t block : {256u, 257u, 300u, 1000u, 65536u}) {
    std::vector<std::string> records;
    std::string bytes;
    for (int i = 0; i < 3000; ++i) {
      std::string r(random() % 3 == 0 ? random() % 256 : random() % 12, '\0');
      for (char& c : r) c = static_cast<char>(random());
      bytes += static_cast<char>(r.size());
      bytes += r;
      records.push_back(std::move(r));
    }
    pc::testing::ScratchDir dir;
    dir.Write("R", bytes);
    pc::File file;
    ASSERT_EQ(file.Open(dir.PathOf("R"), pc::OpenMode::kRead), 0);
    RecordReader reader(file, block);
    std::size_t n = 0;
    for (const std::uint8_t* r = reader.Next(); r != nullptr; r = reader.Next(), ++n) {
      ASSERT_LT(n, records.size());
      ASSERT_EQ(std::string(reinterpret_cast<const char*>(r + 1), r[0]), records[n]) << block << " " << n;
    }
    EXPECT_EQ(n, records.size()) << block;
    EXPECT_EQ(reader.Error(), 0);
    EXPECT_EQ(ByRuns(dir.PathOf("R"), block), records) << block;
  }
}

}  // namespace
}  // namespace maintenance

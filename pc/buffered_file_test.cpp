/*
 * Checks the buffered writer and reader against real files. The writer tests use tiny capacities,
 * so that a few bytes decide whether a failure is met by Append, Flush or Close, and then expect
 * the same error from later calls. Failures come from the system itself: a full device, a file
 * size limit, a file never opened, and a process memory file that cannot be read at its start.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "pc/files.h"
#include "pc/testing/file_size_limit.h"
#include "pc/testing/scratch_dir.h"

namespace pc {
namespace {

using testing::ScratchDir;

TEST(BufferedWriter, WritesEverythingInOrder) {
  ScratchDir dir;
  File file;
  ASSERT_EQ(file.Create(dir.PathOf("OUT")), 0);
  BufferedWriter writer(file, 8);
  std::string expected;
  // Small pieces, pieces that fill the buffer exactly, and large ones.
  for (std::size_t size : {1u, 3u, 4u, 8u, 7u, 20u, 2u, 16u, 0u, 5u}) {
    // With capacity 8, sizes 1, 3 and 4 fill the buffer and flush it; 8 goes straight through; 20
    // must first push out the waiting 7. The last 5 bytes reach the file only through Close.
    std::string piece(size, static_cast<char>('a' + size));
    EXPECT_EQ(writer.Append(piece.data(), piece.size()), 0);
    expected += piece;
  }
  EXPECT_EQ(writer.Close(), 0);
  EXPECT_FALSE(file.IsOpen());
  EXPECT_EQ(dir.Read("OUT"), expected);
}

TEST(BufferedWriter, FlushMakesBytesVisible) {
  ScratchDir dir;
  File file;
  ASSERT_EQ(file.Create(dir.PathOf("OUT")), 0);
  BufferedWriter writer(file);
  EXPECT_EQ(writer.Append("abc", 3), 0);
  // Three bytes do not fill the default buffer, so the file is still empty.
  EXPECT_EQ(dir.Read("OUT"), "");
  EXPECT_EQ(writer.Flush(), 0);
  EXPECT_EQ(dir.Read("OUT"), "abc");
  EXPECT_EQ(writer.Close(), 0);
}

TEST(BufferedWriter, FullDeviceErrorIsStickyWhereverItIsMet) {
  // Buffered bytes fail at Flush; the failure is then reported by every call.
  {
    File file;
    ASSERT_EQ(file.Open("/dev/full", OpenMode::kReadWrite), 0);
    BufferedWriter writer(file, 16);
    EXPECT_EQ(writer.Append("abc", 3), 0);  // still in the buffer
    EXPECT_EQ(writer.Flush(), ENOSPC);
    EXPECT_EQ(writer.Append("d", 1), ENOSPC);
    EXPECT_EQ(writer.Flush(), ENOSPC);
    EXPECT_EQ(writer.Close(), ENOSPC);
    // The file is closed even though Close reports the earlier failure.
    EXPECT_FALSE(file.IsOpen());
  }
  // Met by the Append that fills the buffer.
  {
    File file;
    ASSERT_EQ(file.Open("/dev/full", OpenMode::kReadWrite), 0);
    BufferedWriter writer(file, 4);
    EXPECT_EQ(writer.Append("abcdef", 3), 0);
    // Three bytes wait and one more fills the buffer of 4, so the flush happens inside this call.
    EXPECT_EQ(writer.Append("def", 3), ENOSPC);
    EXPECT_EQ(writer.Close(), ENOSPC);
  }
  // Met by a large block going straight through.
  {
    File file;
    ASSERT_EQ(file.Open("/dev/full", OpenMode::kReadWrite), 0);
    BufferedWriter writer(file, 4);
    std::string big(100, 'x');
    EXPECT_EQ(writer.Append(big.data(), big.size()), ENOSPC);
    EXPECT_EQ(writer.Close(), ENOSPC);
  }
  // Met only by Close.
  {
    File file;
    ASSERT_EQ(file.Open("/dev/full", OpenMode::kReadWrite), 0);
    BufferedWriter writer(file);
    EXPECT_EQ(writer.Append("abc", 3), 0);
    EXPECT_EQ(writer.Close(), ENOSPC);
  }
}

TEST(BufferedWriter, PartialFlushIsAnError) {
  ScratchDir dir;
  File file;
  ASSERT_EQ(file.Create(dir.PathOf("CUT")), 0);
  BufferedWriter writer(file, 32);
  testing::FileSizeLimit limit(50);
  std::string piece(20, 'p');
  int error = 0;
  // The second piece flushes 32 bytes and leaves 8 waiting. The fourth fills the buffer again, but
  // only 18 bytes fit below the limit of 50, so that flush falls short and the loop stops.
  for (int i = 0; i < 5 && error == 0; ++i) error = writer.Append(piece.data(), piece.size());
  EXPECT_EQ(error, EFBIG);
  EXPECT_EQ(writer.Close(), EFBIG);
}

TEST(BufferedWriter, ClosedFileIsAnError) {
  File file;
  BufferedWriter writer(file, 4);
  // Append succeeds on a file never opened because two bytes only enter the buffer; the write in
  // Close meets the error.
  EXPECT_EQ(writer.Append("ab", 2), 0);
  EXPECT_EQ(writer.Close(), EBADF);
}

TEST(BufferedReader, DeliversInPiecesToTheEnd) {
  ScratchDir dir;
  std::string bytes;
  for (int i = 0; i < 1000; ++i) bytes.push_back(static_cast<char>(i * 7));
  dir.Write("IN", bytes);
  File file;
  ASSERT_EQ(file.Open(dir.PathOf("in"), OpenMode::kRead), 0);
  BufferedReader reader(file, 64);
  std::string back;
  char chunk[64];
  // The first three sizes add up to 64, so a read ends exactly where the buffer runs out; a size
  // of 0 must deliver nothing and lose nothing.
  std::size_t sizes[] = {1, 50, 13, 64, 0, 37};
  for (std::size_t i = 0; !reader.AtEnd(); ++i) {
    std::size_t n = reader.Read(chunk, sizes[i % 6]);
    back.append(chunk, n);
  }
  EXPECT_EQ(back, bytes);
  EXPECT_EQ(reader.Read(chunk, 10), 0u);
  EXPECT_EQ(reader.Error(), 0);
}

TEST(BufferedReader, ReadErrorIsReported) {
  File file;
  // Opening succeeds, but address 0 is not mapped, so the first read fails.
  ASSERT_EQ(file.Open("/proc/self/mem", OpenMode::kRead), 0);
  BufferedReader reader(file);
  char byte;
  EXPECT_EQ(reader.Read(&byte, 1), 0u);
  EXPECT_EQ(reader.Error(), EIO);
  // AtEnd is true after a failure as well; only Error tells it from a real end.
  EXPECT_TRUE(reader.AtEnd());
}

}  // namespace
}  // namespace pc

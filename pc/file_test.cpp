/*
 * Runs File against real files, pipes and devices, checking both what its calls return and what is
 * on disk afterwards. Most tests prepare entries through a ScratchDir, act on them through File,
 * then look at the folder again through the ScratchDir. Open, Create, Seek and Close return an
 * errno value, while Read and Write return a byte count and leave the reason in Error(), which has
 * to be read before the next operation replaces it. ASSERT guards the steps that the rest of a
 * test depends on; EXPECT lets it go on.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cerrno>
#include <chrono>
#include <fstream>
#include <thread>
#include <string>

#include "pc/files.h"
#include "pc/testing/file_size_limit.h"
#include "pc/testing/scratch_dir.h"

namespace pc {
namespace {

using testing::ScratchDir;

TEST(File, CreateWriteSeekReadSize) {
  ScratchDir dir;
  File file;
  ASSERT_EQ(file.Create(dir.PathOf("A.BIN")), 0);
  EXPECT_TRUE(file.IsOpen());
  EXPECT_EQ(file.Write("hello world", 11), 11u);
  EXPECT_EQ(file.Position(), 11);
  EXPECT_EQ(file.Size(), 11);
  ASSERT_EQ(file.Seek(6), 0);
  char buffer[16] = {};
  EXPECT_EQ(file.Read(buffer, sizeof buffer), 5u);  // fewer at the end
  EXPECT_EQ(file.Error(), 0);
  EXPECT_EQ(std::string(buffer, 5), "world");
  // Zero bytes with Error() at 0 is how a caller tells the end of the file from a failed read.
  EXPECT_EQ(file.Read(buffer, sizeof buffer), 0u);
  EXPECT_EQ(file.Error(), 0);
  EXPECT_EQ(file.Close(), 0);
  EXPECT_FALSE(file.IsOpen());
  EXPECT_EQ(dir.Read("A.BIN"), "hello world");
}

TEST(File, ReadAtLeavesThePositionAndStopsAtTheEnd) {
  ScratchDir dir;
  dir.Write("A.BIN", "hello world");
  File file;
  ASSERT_EQ(file.Open(dir.PathOf("A.BIN"), OpenMode::kRead), 0);
  // No row below reads from offset 2, so a ReadAt that moved the position would show up in
  // Position() after the loop.
  ASSERT_EQ(file.Seek(2), 0);
  // The last row's offset is 2^64 - 3: adding its count of 4 wraps round to 1, which would pass
  // for a place inside the 11 bytes. It must give the same empty result as offset 1000.
  struct Case {
    std::uint64_t offset;
    std::size_t count;
    std::string expected;
  } const cases[] = {
      {0, 5, "hello"},
      {6, 16, "world"},  // fewer at the end
      {11, 4, ""},       // at the end
      {1000, 4, ""},     // past it
      {~std::uint64_t{0} - 2, 4, ""},
  };
  for (const Case& c : cases) {
    // The filler exposes a count that is too high: 16 marks cut to the 5 bytes returned leave
    // "world", but cut to 6 they would leave "world?".
    std::string got(c.count, '?');
    // Starts at a value that is no errno, so the 0 expected below must have been stored by ReadAt
    // itself.
    int error = -1;
    got.resize(file.ReadAt(got.data(), c.count, c.offset, error));
    EXPECT_EQ(got, c.expected) << c.offset;
    EXPECT_EQ(error, 0) << c.offset;
  }
  EXPECT_EQ(file.Position(), 2);
  char byte = 0;
  EXPECT_EQ(file.Read(&byte, 1), 1u);
  EXPECT_EQ(byte, 'l');
  File closed;
  int error = 0;
  EXPECT_EQ(closed.ReadAt(&byte, 1, 0, error), 0u);
  EXPECT_EQ(error, EBADF);
}

TEST(File, CreateTruncatesAndOpenKeeps) {
  ScratchDir dir;
  dir.Write("OLD.TXT", "0123456789");
  File file;
  ASSERT_EQ(file.Open(dir.PathOf("OLD.TXT"), OpenMode::kReadWrite), 0);
  EXPECT_EQ(file.Size(), 10);
  // Opening leaves the position at 0, so these two bytes replace "01" and the other eight stay.
  EXPECT_EQ(file.Write("ab", 2), 2u);
  EXPECT_EQ(file.Close(), 0);
  EXPECT_EQ(dir.Read("OLD.TXT"), "ab23456789");
  ASSERT_EQ(file.Create(dir.PathOf("OLD.TXT")), 0);
  EXPECT_EQ(file.Size(), 0);
  EXPECT_EQ(file.Close(), 0);
  EXPECT_EQ(dir.Read("OLD.TXT"), "");
}

TEST(File, OpenErrors) {
  ScratchDir dir;
  dir.MakeDir("FOLDER");
  dir.Write("RO.LEX", "x");
  // The kernel lets root write despite these bits, so the EACCES expected below has to come from
  // File looking at the bits itself.
  dir.Chmod("RO.LEX", 0444);
  struct Case {
    std::string name;
    OpenMode mode;
    int error;
  } cases[] = {
      {dir.PathOf("MISSING"), OpenMode::kRead, ENOENT},
      {dir.PathOf("NO/SUCH/FILE"), OpenMode::kRead, ENOENT},
      {dir.PathOf("FOLDER"), OpenMode::kRead, EISDIR},
      {dir.PathOf("folder"), OpenMode::kReadWrite, EISDIR},
      // Read-only for everyone, root included.
      {dir.PathOf("RO.LEX"), OpenMode::kReadWrite, EACCES},
  };
  for (const Case& c : cases) {
    // A new File for each row, so that no error number is left over from the row before.
    File file;
    EXPECT_EQ(file.Open(c.name, c.mode), c.error) << c.name;
    EXPECT_EQ(file.Error(), c.error);
    EXPECT_FALSE(file.IsOpen());
  }
  File reader;
  EXPECT_EQ(reader.Open(dir.PathOf("RO.LEX"), OpenMode::kRead), 0);
}

TEST(File, CreateErrors) {
  ScratchDir dir;
  dir.MakeDir("FOLDER");
  dir.Write("RO.LEX", "keep");
  dir.Chmod("RO.LEX", 0444);
  File file;
  EXPECT_EQ(file.Create(dir.PathOf("folder")), EISDIR);
  EXPECT_EQ(file.Create(dir.PathOf("ro.lex")), EACCES);
  EXPECT_EQ(file.Create(dir.PathOf("NO/SUCH/FILE")), ENOENT);
  EXPECT_FALSE(file.IsOpen());
  // A refused Create must fail before it truncates anything.
  EXPECT_EQ(dir.Read("RO.LEX"), "keep");
}

TEST(File, CaseInsensitiveOpenAndCreate) {
  ScratchDir dir;
  dir.MakeDir("Dicts");
  dir.Write("Dicts/main.lex", "old");
  File file;
  ASSERT_EQ(file.Open(dir.PathOf("DICTS/MAIN.LEX"), OpenMode::kRead), 0);
  EXPECT_EQ(file.Name(), dir.PathOf("Dicts/main.lex"));
  file.Close();
  // Creating under another case replaces the entry that is there.
  ASSERT_EQ(file.Create(dir.PathOf("DICTS/MAIN.LEX")), 0);
  EXPECT_EQ(file.Write("new", 3), 3u);
  EXPECT_EQ(file.Close(), 0);
  EXPECT_EQ(dir.Read("Dicts/main.lex"), "new");
  EXPECT_FALSE(dir.Exists("Dicts/MAIN.LEX"));
  // A new file keeps the name as given, less a trailing dot.
  ASSERT_EQ(file.Create(dir.PathOf("DICTS/WORDS.")), 0);
  EXPECT_EQ(file.Close(), 0);
  EXPECT_TRUE(dir.Exists("Dicts/WORDS"));
  EXPECT_FALSE(dir.Exists("Dicts/WORDS."));
  // Both name rules at once: "dicts" matches Dicts without regard to case, and "words." loses its
  // dot and then matches WORDS.
  ASSERT_EQ(file.Open(dir.PathOf("dicts/words."), OpenMode::kReadWrite), 0);
}

// A pipe is read from once a writer has come; without one within the wait
// the open fails, never holding the program forever.
TEST(File, APipeWithoutAWriterFailsToOpenAfterTheWait) {
  ScratchDir dir;
  ASSERT_EQ(::mkfifo(dir.PathOf("PIPE").c_str(), 0600), 0);
  // The delay lets Open start while the pipe has no writer yet, so it has to wait. The stream is a
  // temporary, closed at the end of its statement, and that close is the end of file the Read
  // below runs into.
  std::thread writer([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    std::ofstream(dir.PathOf("PIPE")) << "words\n";
  });
  File file;
  ASSERT_EQ(file.Open(dir.PathOf("PIPE"), OpenMode::kRead), 0);
  char bytes[16] = {};
  EXPECT_EQ(file.Read(bytes, sizeof bytes), 6u);  // to the writer's end
  EXPECT_EQ(file.Error(), 0);
  EXPECT_EQ(std::string(bytes, 6), "words\n");
  writer.join();
  file.Close();
  // The wait of the tests' setting, not the programs' ten seconds.
  ::setenv("QV_PIPE_WAIT_MS", "300", 1);
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(file.Open(dir.PathOf("PIPE"), OpenMode::kRead), ENXIO);
  // Only a lower bound is checked, so a slow machine cannot fail the test; returning sooner would
  // mean the wait was cut short.
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(300));
  ::unsetenv("QV_PIPE_WAIT_MS");
  EXPECT_FALSE(file.IsOpen());
}

TEST(File, WriteToFullDeviceReportsEnospc) {
  File file;
  ASSERT_EQ(file.Open("/dev/full", OpenMode::kReadWrite), 0);
  EXPECT_EQ(file.Write("abc", 3), 0u);
  EXPECT_EQ(file.Error(), ENOSPC);
}

TEST(File, PartialWriteReportsBytesMovedAndError) {
  ScratchDir dir;
  File file;
  ASSERT_EQ(file.Create(dir.PathOf("CUT")), 0);
  std::string block(100, 'w');
  {
    testing::FileSizeLimit limit(60);
    EXPECT_EQ(file.Write(block.data(), 40), 40u);
    EXPECT_EQ(file.Error(), 0);
    // 40 bytes are in the file and the limit is 60, so 20 of these 100 fit. The count and the
    // error come from the same call: Write goes on after the short write and meets EFBIG on the
    // remaining 80.
    EXPECT_EQ(file.Write(block.data(), block.size()), 20u);  // only what fitted
    EXPECT_EQ(file.Error(), EFBIG);
    EXPECT_EQ(file.Write(block.data(), 1), 0u);
    EXPECT_EQ(file.Error(), EFBIG);
  }
  EXPECT_EQ(file.Close(), 0);
  EXPECT_EQ(dir.Read("CUT").size(), 60u);
}

TEST(File, OperationsOnClosedFileFail) {
  File file;
  char byte = 0;
  EXPECT_EQ(file.Read(&byte, 1), 0u);
  EXPECT_EQ(file.Error(), EBADF);
  EXPECT_EQ(file.Write(&byte, 1), 0u);
  EXPECT_EQ(file.Error(), EBADF);
  EXPECT_EQ(file.Seek(0), EBADF);
  EXPECT_EQ(file.Position(), -1);
  EXPECT_EQ(file.Size(), -1);
  // Closing a File that was never opened is no error, unlike the other operations here.
  EXPECT_EQ(file.Close(), 0);
}

TEST(File, MoveHandsOverTheDescriptor) {
  ScratchDir dir;
  File first;
  ASSERT_EQ(first.Create(dir.PathOf("M")), 0);
  File second(std::move(first));
  EXPECT_FALSE(first.IsOpen());  // NOLINT(bugprone-use-after-move): the moved-from state is part of the contract
  EXPECT_EQ(second.Write("z", 1), 1u);
  File third;
  // Assignment is a separate path from the move constructor above, and must hand over the open
  // descriptor just the same.
  third = std::move(second);
  EXPECT_EQ(third.Close(), 0);
  EXPECT_EQ(dir.Read("M"), "z");
}

TEST(File, LargeBlocksMoveWhole) {
  ScratchDir dir;
  std::string big(3 * 1024 * 1024 + 7, '\0');
  // 31 is odd, so the low byte takes all 256 values before the pattern repeats; a byte lost or
  // doubled between two pieces shifts what follows and breaks the comparison.
  for (std::size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i * 31);
  File file;
  ASSERT_EQ(file.Create(dir.PathOf("BIG")), 0);
  EXPECT_EQ(file.Write(big.data(), big.size()), big.size());
  ASSERT_EQ(file.Seek(0), 0);
  std::string back(big.size(), '\0');
  EXPECT_EQ(file.Read(back.data(), back.size()), big.size());
  EXPECT_EQ(back, big);
  EXPECT_EQ(file.Close(), 0);
}

// A reservation takes room past the end without growing the file: a stop
// before the file is written leaves its bytes and size as they were.
TEST(File, ReserveKeepsTheFilesBytesAndSize) {
  ScratchDir dir;
  dir.Write("F", "old bytes");
  File file;
  ASSERT_EQ(file.Open(dir.PathOf("F"), OpenMode::kReadWrite), 0);
  const int code = file.Reserve(1 << 20);
  if (code == EOPNOTSUPP) GTEST_SKIP() << "the file system cannot reserve";
  ASSERT_EQ(code, 0);
  EXPECT_EQ(file.Size(), 9);
  EXPECT_EQ(file.Close(), 0);
  EXPECT_EQ(dir.Read("F"), "old bytes");
  struct stat info {};
  ASSERT_EQ(::stat(dir.PathOf("F").c_str(), &info), 0);
  // st_blocks counts units of 512 bytes whatever the block size of the file system, so 1 MiB is at
  // least 2048 of them, though the file's size is still 9.
  EXPECT_GE(info.st_blocks * 512, 1 << 20);  // the room is taken all the same
}

TEST(File, CreateNewNeverWritesThroughWhatStandsUnderTheName) {
  ScratchDir dir;
  dir.Write("VICTIM", "precious");
  dir.Symlink("VICTIM", "OWN.TMP");
  dir.Write("LEFT.TMP", "left over");
  // Create would refuse this file with EACCES; CreateNew removes it instead, which depends on the
  // folder's permissions and not on the file's.
  dir.Chmod("LEFT.TMP", 0444);
  dir.MakeDir("DIR.TMP");
  for (const char* name : {"OWN.TMP", "LEFT.TMP", "NEW.TMP"}) {
    SCOPED_TRACE(name);
    File file;
    ASSERT_EQ(file.CreateNew(dir.PathOf(name)), 0);
    EXPECT_EQ(file.Write("own", 3), 3u);
    EXPECT_EQ(file.Close(), 0);
    EXPECT_EQ(dir.Read(name), "own");
    EXPECT_EQ(dir.Mode(name), 0600u);
  }
  // Had the link been followed, reading OWN.TMP would still have given "own"; only the target's
  // bytes show the difference.
  EXPECT_EQ(dir.Read("VICTIM"), "precious");
  File folder;
  EXPECT_EQ(folder.CreateNew(dir.PathOf("DIR.TMP")), EISDIR);
}

}  // namespace
}  // namespace pc

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

#include "pc/files.h"
#include "pc/testing/scratch_dir.h"

namespace pc {
namespace {

using testing::ScratchDir;
using Lines = std::vector<std::string>;

Lines ReadAll(const std::string& path, std::size_t max_chars = 255) {
  TextReader reader;
  EXPECT_EQ(reader.Open(path), 0);
  Lines lines;
  std::string line;
  while (!reader.AtEnd()) {
    EXPECT_EQ(reader.ReadLine(line, max_chars), 0);
    lines.push_back(line);
    if (lines.size() > 1000000) break;  // a reader that stops advancing
  }
  EXPECT_EQ(reader.Close(), 0);
  return lines;
}

TEST(TextReader, LineEndsAndEndOfFile) {
  struct Case {
    const char* label;
    std::string bytes;
    Lines lines;
  } cases[] = {
      {"empty", "", {}},
      {"CR LF", "ONE\r\nTWO\r\n", {"ONE", "TWO"}},
      {"LF", "ONE\nTWO\n", {"ONE", "TWO"}},
      {"CR", "ONE\rTWO\r", {"ONE", "TWO"}},
      {"mixed", "A\r\nB\nC\rD", {"A", "B", "C", "D"}},
      {"no final end", "ONE\r\nTWO", {"ONE", "TWO"}},
      {"LF CR is two ends", "A\n\rB", {"A", "", "B"}},
      {"empty lines", "\r\n\n\r\r\n", {"", "", "", ""}},
      {"end byte mid-line", "ONE\r\nTW\x1aO\r\nTHREE\r\n", {"ONE", "TW"}},
      {"end byte at line start", "ONE\r\n\x1aTWO\r\n", {"ONE"}},
      {"end byte first", "\x1a", {}},
      {"end byte after CR", "A\r\x1a\n", {"A"}},
      {"only a line end", "\r\n", {""}},
      {"bytes above 127", "\x9b\xe5\xf8\n", {"\x9b\xe5\xf8"}},
      {"NUL kept", std::string("A\0B\n", 4), {std::string("A\0B", 3)}},
  };
  for (const Case& c : cases) {
    ScratchDir dir;
    dir.Write("T.TXT", c.bytes);
    EXPECT_EQ(ReadAll(dir.PathOf("T.TXT")), c.lines) << c.label;
  }
}

TEST(TextReader, LongLinesAreCut) {
  ScratchDir dir;
  std::string long_line(300, 'X');
  dir.Write("T.TXT", long_line + "\r\nNEXT\r\n" + std::string(10, 'Y'));
  EXPECT_EQ(ReadAll(dir.PathOf("T.TXT")), (Lines{std::string(255, 'X'), "NEXT", std::string(10, 'Y')}));
  EXPECT_EQ(ReadAll(dir.PathOf("T.TXT"), 3), (Lines{"XXX", "NEX", "YYY"}));
  EXPECT_EQ(ReadAll(dir.PathOf("T.TXT"), 0), (Lines{"", "", ""}));
}

TEST(TextReader, LinesAcrossBufferBoundaries) {
  // CR LF pairs and long lines straddling the read-ahead buffer.
  ScratchDir dir;
  std::string bytes;
  Lines expected;
  for (int i = 0; bytes.size() < 300000; ++i) {
    std::string line(static_cast<std::size_t>(i % 97), static_cast<char>('A' + i % 26));
    bytes += line + (i % 3 == 0 ? "\r\n" : i % 3 == 1 ? "\n" : "\r");
    expected.push_back(line);
  }
  dir.Write("T.TXT", bytes);
  EXPECT_EQ(ReadAll(dir.PathOf("T.TXT")), expected);
  // A CR as the very last byte of a buffer load, its LF first of the next.
  std::string split(65535, 'Z');
  dir.Write("S.TXT", split + "\r\nAFTER");
  EXPECT_EQ(ReadAll(dir.PathOf("S.TXT"), 70000), (Lines{split, "AFTER"}));
}

TEST(TextReader, OpenFindsNameWithoutRegardToCase) {
  ScratchDir dir;
  dir.Write("qv_aux.dic", "WORD\n");
  TextReader reader;
  ASSERT_EQ(reader.Open(dir.PathOf("QV_AUX.DIC")), 0);
  EXPECT_EQ(reader.Size(), 5);
  std::string line;
  EXPECT_EQ(reader.ReadLine(line), 0);
  EXPECT_EQ(line, "WORD");
  EXPECT_TRUE(reader.AtEnd());
  EXPECT_EQ(reader.ReadLine(line), 0);  // at the end: an empty line
  EXPECT_EQ(line, "");
}

TEST(TextReader, OpenErrors) {
  ScratchDir dir;
  dir.MakeDir("D");
  TextReader reader;
  EXPECT_EQ(reader.Open(dir.PathOf("MISSING")), ENOENT);
  EXPECT_EQ(reader.Open(dir.PathOf("d")), EISDIR);
  EXPECT_EQ(reader.Size(), -1);
  EXPECT_TRUE(reader.AtEnd());
}

TEST(TextReader, ReadErrorIsReportedNotTakenForTheEnd) {
  // Reading this process's memory at offset 0 fails with an IO error.
  TextReader reader;
  ASSERT_EQ(reader.Open("/proc/self/mem"), 0);
  EXPECT_FALSE(reader.AtEnd());
  std::string line;
  EXPECT_EQ(reader.ReadLine(line), EIO);
  EXPECT_EQ(reader.Error(), EIO);
  EXPECT_TRUE(reader.AtEnd());  // once reported, a read loop ends
}

}  // namespace
}  // namespace pc

#include <gtest/gtest.h>

#include <cerrno>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "pc/files.h"
#include "pc/testing/scratch_dir.h"

namespace pc {
namespace {

using testing::ScratchDir;
using Lines = std::vector<std::string>;

// kNext: the end test and the view in one call, as a reader of every line takes them.
enum class Reading { kCopies, kViews, kNext };

Lines ReadAll(const std::string& path, std::size_t max_chars = 255, Reading how = Reading::kCopies) {
  TextReader reader;
  EXPECT_EQ(reader.Open(path), 0);
  Lines lines;
  std::string line;
  std::string_view view;
  if (how == Reading::kNext) {
    int code = -1;
    while (reader.NextLineView(view, max_chars, code)) {
      EXPECT_EQ(code, 0);
      lines.emplace_back(view);
      if (lines.size() > 1000000) break;
    }
    EXPECT_TRUE(reader.AtEnd());
    EXPECT_EQ(reader.Close(), 0);
    return lines;
  }
  while (!reader.AtEnd()) {
    if (how == Reading::kCopies) {
      EXPECT_EQ(reader.ReadLine(line, max_chars), 0);
      lines.push_back(line);
    } else {
      EXPECT_EQ(reader.ReadLineView(view, max_chars), 0);
      lines.emplace_back(view);
    }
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

// A device that never ends is no text: its reading fails once it has given
// more than any text file of a user holds.
TEST(TextReader, ADeviceThatNeverEndsFailsPastTheBound) {
  TextReader reader;
  ASSERT_EQ(reader.Open("/dev/zero"), 0);
  std::string line;
  int code = 0;
  for (int lines = 0; code == 0 && lines < 3; ++lines) code = reader.ReadLine(line);
  EXPECT_EQ(code, EFBIG);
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
  // A CR as the very last byte of a buffer load, its LF first of the next.
  std::string split(65535, 'Z');
  dir.Write("S.TXT", split + "\r\nAFTER");
  for (const Reading how : {Reading::kCopies, Reading::kViews, Reading::kNext}) {
    EXPECT_EQ(ReadAll(dir.PathOf("T.TXT"), 255, how), expected);
    EXPECT_EQ(ReadAll(dir.PathOf("S.TXT"), 70000, how), (Lines{split, "AFTER"}));
  }
}

// The lines of a text as DOS reads them, byte by byte: a line ends at CR, LF
// or CR LF, and byte 26 or the last byte ends the text.
Lines ReferenceLines(const std::string& bytes, std::size_t max_chars) {
  Lines lines;
  std::size_t at = 0;
  while (at < bytes.size() && bytes[at] != '\x1a') {
    std::string line;
    while (at < bytes.size() && bytes[at] != '\r' && bytes[at] != '\n' && bytes[at] != '\x1a') {
      if (line.size() < max_chars) line += bytes[at];
      ++at;
    }
    lines.push_back(line);
    if (at == bytes.size() || bytes[at] == '\x1a') break;
    if (bytes[at++] == '\r' && at < bytes.size() && bytes[at] == '\n') ++at;
  }
  return lines;
}

TEST(TextReader, AgreesWithTheByteByByteReading) {
  ScratchDir dir;
  // Every byte value at every place of the first three eight-byte steps of
  // a line, and just before its end.
  std::string every;
  for (int c = 0; c < 256; ++c) {
    for (std::size_t before = 0; before < 24; ++before) {
      const std::string line = std::string(before, 'a') + static_cast<char>(c) + "bc";
      if (c != 26) {
        every += line + "\n";
      } else {
        dir.Write("END.TXT", "x\n" + line + "\r\n");
        EXPECT_EQ(ReadAll(dir.PathOf("END.TXT")), ReferenceLines("x\n" + line + "\r\n", 255)) << before;
      }
    }
  }
  dir.Write("EVERY.TXT", every);
  EXPECT_EQ(ReadAll(dir.PathOf("EVERY.TXT")), ReferenceLines(every, 255));
  EXPECT_EQ(ReadAll(dir.PathOf("EVERY.TXT"), 255, Reading::kViews), ReferenceLines(every, 255));
  EXPECT_EQ(ReadAll(dir.PathOf("EVERY.TXT"), 255, Reading::kNext), ReferenceLines(every, 255));
  // Random texts of several buffer loads: short and long lines, all kinds of
  // line ends, now and then a byte 26, cut at random widths.
  std::mt19937 random(6613);
  std::uniform_int_distribution<int> byte(0, 255);
  std::uniform_int_distribution<int> kind(0, 19);
  for (int round = 0; round < 12; ++round) {
    std::string bytes;
    const std::size_t size = round < 6 ? 2000 + 37 * static_cast<std::size_t>(round) : 140000;
    while (bytes.size() < size) {
      const int k = kind(random);
      if (k < 3) bytes += "\r\n";
      else if (k < 5) bytes += '\n';
      else if (k < 6) bytes += '\r';
      else if (k < 7) bytes += std::string(static_cast<std::size_t>(byte(random)), 'w');
      else if (k < 18) bytes += static_cast<char>('a' + k);
      else if (const int b = byte(random); b != 26 || round % 4 == 3) bytes += static_cast<char>(b);
    }
    const std::size_t max_chars = round % 3 == 0 ? 255 : round % 3 == 1 ? 7 : 100000;
    dir.Write("R.TXT", bytes);
    const Lines expected = ReferenceLines(bytes, max_chars);
    EXPECT_EQ(ReadAll(dir.PathOf("R.TXT"), max_chars), expected) << "round " << round;
    EXPECT_EQ(ReadAll(dir.PathOf("R.TXT"), max_chars, Reading::kViews), expected) << "round " << round;
    EXPECT_EQ(ReadAll(dir.PathOf("R.TXT"), max_chars, Reading::kNext), expected) << "round " << round;
  }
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
  TextReader viewed;
  ASSERT_EQ(viewed.Open("/proc/self/mem"), 0);
  EXPECT_FALSE(viewed.AtEnd());
  std::string_view view = "left over";
  EXPECT_EQ(viewed.ReadLineView(view), EIO);
  EXPECT_EQ(view, "");
  EXPECT_TRUE(viewed.AtEnd());
  TextReader next;
  ASSERT_EQ(next.Open("/proc/self/mem"), 0);
  int code = 0;
  EXPECT_TRUE(next.NextLineView(view, 255, code));  // the failure, not the end
  EXPECT_EQ(code, EIO);
  EXPECT_FALSE(next.NextLineView(view, 255, code));
}

}  // namespace
}  // namespace pc

/*
 * Drives the writer through whole builds, from CreateHelpFile over sections and lines to
 * FinishHelpFile, and compares the bytes of the finished file with the expected index and text.
 * Later tests make writes come short, through a substitute byte writer or a limit on file growth,
 * and check that the missing bytes follow or that the run ends with code 1, a message for the
 * failed step and the old help file in place. The writer's state is shared by all its calls, so
 * these failure tests reset it before they look at the old file.
 */
#include "help/help_file_writer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <ostream>
#include <string>

#include "help/help_test_support.h"
#include "pc/testing/file_size_limit.h"

namespace help {
namespace {

using testing::EntryOf;
using testing::HelpTest;
using testing::ScreenText;
using testing::SectionOf;

class HelpFileWriterTest : public HelpTest {};

TEST_F(HelpFileWriterTest, AnEmptyLineIsTheEndOfLineByteAlone) {
  CreateHelpFile();
  OpenSection(7);
  // GuardedWrite returns at once for an empty text, so the end-of-line byte is the only thing this
  // call writes.
  WriteOutputLine("");
  CloseSection();
  FinishHelpFile();
  const std::string file = HelpFile();
  EXPECT_EQ(file.size(), kIndexSize + 2);
  EXPECT_EQ(EntryOf(file, 7).offset, kIndexSize);
  EXPECT_EQ(SectionOf(file, 7), std::string("\x0e\x1a"));
}

TEST_F(HelpFileWriterTest, FifteenLinesEndThePageBeforeTheSectionEnds) {
  CreateHelpFile();
  OpenSection(12);
  for (int line = 1; line <= 15; ++line) {
    WriteOutputLine("ab");
    // The count runs one ahead of the lines: 2 after the first, 15 after the 14th. The 15th takes
    // it to 16, past kLinesPerPage, and EndPage sets it back to 1.
    EXPECT_EQ(PageLineCount(), line == 15 ? 1 : line + 1);
  }
  CloseSection();
  FinishHelpFile();
  const std::string section = SectionOf(HelpFile(), 12);
  // Fifteen lines of two letters and an end-of-line byte make 45; the page end and the section end
  // bring it to 47. ASSERT rather than EXPECT, because the substr below would throw on a section
  // shorter than five bytes.
  ASSERT_EQ(section.size(), 15u * 3 + 2);
  EXPECT_EQ(section.substr(section.size() - 5), std::string("ab\x0e\x0c\x1a"));
  // Only the 15th line ends a page.
  EXPECT_EQ(section.find('\x0c'), section.size() - 2);
}

// Without OpenSection the current section is still kNoSection, 255, and its entry keeps the zero
// offset of a new index. CloseSection measures from that offset and so counts the index too: 1536
// + 17 + 1 + 1 = 1555 bytes, the size of the file.
TEST_F(HelpFileWriterTest, TextBeforeAnySectionLineBelongsToEntry255FromOffsetZero) {
  CreateHelpFile();
  WriteOutputLine("no sections here");
  WriteOutputLine("");
  CloseSection();
  FinishHelpFile();
  const std::string file = HelpFile();
  EXPECT_EQ(EntryOf(file, 255).offset, 0u);
  EXPECT_EQ(EntryOf(file, 255).length, file.size());
  EXPECT_EQ(file.substr(kIndexSize), std::string("no sections here\x0e\x0e\x1a"));
  for (int code = 0; code < 255; ++code) EXPECT_EQ(EntryOf(file, code).length, 0) << code;
}

TEST_F(HelpFileWriterTest, ASecondSectionForTheSameCodeTakesTheEntryOver) {
  CreateHelpFile();
  OpenSection(3);
  WriteOutputLine("first");
  CloseSection();
  OpenSection(9);
  WriteOutputLine("between");
  CloseSection();
  // Moves entry 3 to 1536 + 7 + 9 = 1552, so the index no longer leads to the first section's
  // text.
  OpenSection(3);
  WriteOutputLine("second one");
  CloseSection();
  FinishHelpFile();
  const std::string file = HelpFile();
  EXPECT_EQ(SectionOf(file, 3), std::string("second one\x0e\x1a"));
  EXPECT_EQ(SectionOf(file, 9), std::string("between\x0e\x1a"));
  // The first section stays in the file where it was written.
  EXPECT_EQ(file.substr(kIndexSize, 7), std::string("first\x0e\x1a"));
  // The offsets in the index come from the writer's own count, never from the file, so the two
  // must agree: 1552 + 12 = 1564.
  EXPECT_EQ(CurrentOffset(), file.size());
}

TEST_F(HelpFileWriterTest, EntriesAreLittleEndianAndUnusedCodesStayZero) {
  CreateHelpFile();
  OpenSection(200);
  const std::string line(60, 'x');
  for (int n = 0; n < 300; ++n) WriteOutputLine(line);  // 18300 bytes and 20 page ends
  CloseSection();
  FinishHelpFile();
  const std::string file = HelpFile();
  constexpr std::size_t kEntry = std::size_t{6} * 200;
  const std::string entry = file.substr(kEntry, 6);
  // 300 lines of 61 bytes, 20 page ends and one section end make 18321, or 0x4791, stored as 0x91
  // and then 0x47. The offset before it is 1536, or 0x0600, stored as 00 06 00 00.
  const std::uint16_t length = 300 * 61 + 300 / 15 + 1;
  EXPECT_EQ(entry, std::string({'\x00', '\x06', '\x00', '\x00', static_cast<char>(length & 0xFF),
                                static_cast<char>(length >> 8)}));
  // Entry 200 takes bytes 1200 to 1205 of the index; everything on either side must still be zero.
  EXPECT_EQ(file.substr(0, kEntry), std::string(kEntry, '\0'));
  EXPECT_EQ(file.substr(kEntry + 6, kIndexSize - kEntry - 6), std::string(kIndexSize - kEntry - 6, '\0'));
}

TEST_F(HelpFileWriterTest, TheReportNamesTheLongestSectionAlsoAbove32767Bytes) {
  CreateHelpFile();
  OpenSection(1);
  WriteOutputLine("short");
  CloseSection();
  OpenSection(2);
  const std::string line(60, 'y');
  for (int n = 0; n < 600; ++n) WriteOutputLine(line);
  CloseSection();
  // A shorter section after the longest one must leave the maximum as it is.
  OpenSection(3);
  WriteOutputLine("short again");
  CloseSection();
  const std::uint16_t expected = 600 * 61 + 600 / 15 + 1;  // 36641
  EXPECT_EQ(LongestSection(), expected);
  // The maximum is kept up to date by CloseSection, so the report does not need the finished
  // index.
  ReportLongestSection();
  EXPECT_NE(ScreenText().find("Longest help section: 36641 bytes\n"), std::string::npos)
      << ScreenText();
  FinishHelpFile();
  EXPECT_EQ(EntryOf(HelpFile(), 2).length, expected);
}

TEST_F(HelpFileWriterTest, ASectionTooLongForTheIndexEndsTheRunAndKeepsTheOldHelpFile) {
  testing::WriteWholeFile(dir_ / kHelpFileName, "old help");
  CreateHelpFile();
  OpenSection(44);
  const std::string line(60, 'z');
  // With 73 page ends and the section end this comes to 67174 bytes. WriteOutputLine does not
  // check the section's length, so the run ends only in CloseSection, where the length is worked
  // out.
  for (int n = 0; n < 1100; ++n) WriteOutputLine(line);  // over 65535 bytes
  EXPECT_EQ(ExitCodeOf([] { CloseSection(); }), 1);
  EXPECT_NE(ScreenText().find("Help section 44 is too long"), std::string::npos) << ScreenText();
  // The old file is replaced by the rename in FinishHelpFile, which this run never reached; the
  // reset closes the unfinished new one.
  ResetHelpFileWriter();
  EXPECT_TRUE(OldHelpFileKept("old help"));
}

TEST_F(HelpFileWriterTest, AReadOnlyHelpFileCannotTakeTheIndex) {
  testing::WriteWholeFile(dir_ / kHelpFileName, "old help");
  std::filesystem::permissions(dir_ / kHelpFileName, std::filesystem::perms::owner_read |
                                                         std::filesystem::perms::group_read |
                                                         std::filesystem::perms::others_read);
  // The read-only check comes before the replacement is begun, so the run ends before a byte is
  // written.
  EXPECT_EQ(ExitCodeOf([] { CreateHelpFile(); }), 1);
  EXPECT_NE(ScreenText().find("Unable to write index to indexed help file"), std::string::npos)
      << ScreenText();
}

// A file write that stops after a given number of bytes, once.
std::size_t short_writes_left = 0;
std::size_t short_write_length = 0;
// Cuts only writes longer than short_write_length. The one-byte end marks pass whole and do not
// use up the count, so the cut falls on the text it is meant for.
std::size_t WriteShortOnce(pc::File& file, const void* data, std::size_t count) {
  if (short_writes_left > 0 && count > short_write_length) {
    --short_writes_left;
    return file.Write(data, short_write_length);
  }
  return file.Write(data, count);
}

TEST_F(HelpFileWriterTest, AShortWriteIsCompletedWithOnlyTheMissingBytes) {
  CreateHelpFile();
  OpenSection(5);
  short_writes_left = 1;
  short_write_length = 4;
  // Set after CreateHelpFile, because the index is written without a retry: a cut there would end
  // the run instead of being completed.
  SetByteWriter(WriteShortOnce);
  // The first write takes "abcd" and reports 4; GuardedWrite then opens the new file again, seeks
  // to its end and writes only "efgh".
  WriteOutputLine("abcdefgh");
  WriteOutputLine("after");
  CloseSection();
  FinishHelpFile();
  const std::string file = HelpFile();
  EXPECT_EQ(short_writes_left, 0u);
  EXPECT_EQ(SectionOf(file, 5), std::string("abcdefgh\x0e" "after\x0e\x1a"));
  // 8 + 1 + 5 + 1 bytes of lines and the section end make 16. Writing the whole text again would
  // give 20 and shift "after".
  EXPECT_EQ(file.size(), kIndexSize + 16);
}

// A file write that never gets a given first byte into the file.
char refused_byte = 0;
// Looks only at the first byte of a write and reports nothing written, so the retry, which starts
// with the same byte, fails as well.
std::size_t RefuseByte(pc::File& file, const void* data, std::size_t count) {
  if (count > 0 && static_cast<const char*>(data)[0] == refused_byte) return 0;
  return file.Write(data, count);
}

struct FailedWrite {
  char refused;
  const char* message;
};

// GoogleTest calls this to show the parameter; the message tells the cases apart better than the
// bytes of the struct.
void PrintTo(const FailedWrite& failed, std::ostream* out) { *out << failed.message; }

class HelpFileWriteFailureTest : public HelpTest,
                                 public ::testing::WithParamInterface<FailedWrite> {};

TEST_P(HelpFileWriteFailureTest, AWriteThatFailsTwiceEndsTheRunWithItsMessage) {
  testing::WriteWholeFile(dir_ / kHelpFileName, "old help");
  CreateHelpFile();
  OpenSection(1);
  refused_byte = GetParam().refused;
  SetByteWriter(RefuseByte);
  const int code = ExitCodeOf([] {
    WriteOutputLine("Xtext");
    // One line does not fill the page, so the page end is written explicitly; otherwise the
    // kEndOfPage case would never meet its byte.
    EndPage();
    CloseSection();
    FinishHelpFile();
  });
  EXPECT_EQ(code, 1);
  EXPECT_NE(ScreenText().find(GetParam().message), std::string::npos) << ScreenText();
  ResetHelpFileWriter();
  EXPECT_TRUE(OldHelpFileKept("old help"));
}

// Each case refuses the first byte of one kind of write. '\0' stands for the index: entry 0 is
// unused, so the index starts with a zero byte, and as the refusing writer is set after
// CreateHelpFile it is the final write in FinishHelpFile that fails.
INSTANTIATE_TEST_SUITE_P(
    EveryKindOfByte, HelpFileWriteFailureTest,
    ::testing::Values(FailedWrite{'X', "Error writing text to indexed help file"},
                      FailedWrite{kEndOfLine, "Error writing end of line to indexed help file"},
                      FailedWrite{kEndOfPage, "Error writing end of page to indexed help file"},
                      FailedWrite{kEndOfSection,
                                  "Error writing end of section to indexed help file"},
                      FailedWrite{'\0', "Unable to write index to indexed help file"}));

struct FullDisk {
  std::size_t room;  // bytes the device takes in all
  const char* message;
};

void PrintTo(const FullDisk& full, std::ostream* out) { *out << full.message; }

class HelpFileFullDiskTest : public HelpTest, public ::testing::WithParamInterface<FullDisk> {};

// A new file that stops growing: the retry on a fresh handle meets the same
// end, and the run ends with the old help file where it was.
TEST_P(HelpFileFullDiskTest, AWriteThatStopsAtTheEndOfTheRoomEndsTheRun) {
  testing::WriteWholeFile(dir_ / kHelpFileName, "old help");
  int code = 0;
  {
    // Lives only for this block, so the checks and the reset come after the limit object is gone.
    // CreateHelpFile runs inside it because the smallest limit has to stop the first index.
    const pc::testing::FileSizeLimit limit(GetParam().room);
    code = ExitCodeOf([] {
      CreateHelpFile();
      OpenSection(1);
      WriteOutputLine("abcdefgh");
      CloseSection();
      FinishHelpFile();
    });
  }
  EXPECT_EQ(code, 1);
  EXPECT_NE(ScreenText().find(GetParam().message), std::string::npos) << ScreenText();
  ResetHelpFileWriter();
  EXPECT_TRUE(OldHelpFileKept("old help"));
}

// Each limit ends in a different write: 1000 is less than the 1536 bytes of the index, 3 more than
// the index takes only "abc", 8 more takes the text but not its end-of-line byte, and 9 more takes
// the whole line but not the section end.
INSTANTIATE_TEST_SUITE_P(
    Limits, HelpFileFullDiskTest,
    ::testing::Values(FullDisk{1000, "Unable to write index to indexed help file"},
                      FullDisk{kIndexSize + 3, "Error writing text to indexed help file"},
                      FullDisk{kIndexSize + 8, "Error writing end of line to indexed help file"},
                      FullDisk{kIndexSize + 9, "Error writing end of section to indexed help file"}));

}  // namespace
}  // namespace help

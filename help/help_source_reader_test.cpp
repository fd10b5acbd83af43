/*
 * Feeds help sources through the reader and writer and compares the bytes of the resulting help
 * file, or the fatal message on the fake screen, with the expected ones. Convert builds the file
 * in the scratch folder, SectionFrom cuts out what one index entry describes, and FailureOf turns
 * an ended run into its message. Command table, reader, writer and machine are global, so the
 * fixture resets them before a test, and Bind has to come before the conversion that looks the
 * keys up. In the expected bytes 14 ends a line, 12 a page and 26 a section, while 2 and 3 enclose
 * key names.
 */
#include "help/help_source_reader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "help/build_indexed_help.h"
#include "help/help_file_writer.h"
#include "help/help_test_support.h"
#include "keyboard/command_table.h"

namespace help {
namespace {

using testing::EntryOf;
using testing::HelpTest;
using testing::ScreenText;
using testing::SectionOf;

// A function key is a zero and its scan code. The braces build the string char by char, because a
// plain literal would end at the zero.
const std::string kF1{'\0', 59};
const std::string kF3{'\0', 61};
const std::string kShiftF2{'\0', 85};
const std::string kAltF12{'\0', static_cast<char>(140)};

// Output lines as the help file holds them: each followed by byte 14.
std::string Lines(const std::vector<std::string>& lines) {
  std::string bytes;
  for (const std::string& line : lines) bytes += line + '\x0e';
  return bytes;
}

std::string Bracketed(std::string_view names) { return "\x02" + std::string(names) + "\x03"; }

class HelpSourceReaderTest : public HelpTest {
 protected:
  void SetUp() override {
    HelpTest::SetUp();
    keyboard::ResetCommandTable();
  }
  void TearDown() override {
    keyboard::ResetCommandTable();
    HelpTest::TearDown();
  }

  // Sets both slots: leaving out the secondary empties it, so a second Bind of a code replaces
  // both key strings.
  static void Bind(int code, std::string primary, std::string secondary = {}) {
    keyboard::Commands()[code].primary.keys = std::move(primary);
    keyboard::Commands()[code].secondary.keys = std::move(secondary);
  }

  // Converts the source with the writer around it, as a build does, and gives
  // the help file; the program's end is left to the caller to expect.
  std::string Convert(std::string_view source, int width = 60) {
    testing::WriteWholeFile(dir_ / kTextHelpFileName, source);
    pc::TextReader reader;
    EXPECT_EQ(reader.Open(kTextHelpFileName), 0);
    // Sections can be looked up only after FinishHelpFile: the index starts out as zeros and its
    // real entries are written at the end.
    CreateHelpFile();
    ConvertHelpText(reader, width);
    FinishHelpFile();
    return HelpFile();
  }

  // The section of the code in the help file made from the source.
  std::string SectionFrom(std::string_view source, int code, int width = 60) {
    return SectionOf(Convert(source, width), code);
  }

  // The message a source ends the run with ("" when it does not).
  std::string FailureOf(std::string_view source, int width = 60) {
    if (ExitCodeOf([&] { Convert(source, width); }) != 1) return "";
    const std::string screen = ScreenText();
    const std::size_t start = screen.find_first_not_of('\n');
    if (start == std::string::npos) return "";
    std::string message = screen.substr(start, screen.find('\n', start) - start);
    // The message, without the hint of the wait that follows it.
    const std::string hint = " - press Enter";
    // Only a hint on the message's own row is removed here; one that went to the row below was
    // already cut off at the line feed.
    if (message.size() > hint.size() && message.compare(message.size() - hint.size(), hint.size(), hint) == 0)
      message.resize(message.size() - hint.size());
    return message;
  }
};

TEST_F(HelpSourceReaderTest, SectionLinesNameTheirCodeModulo256AndIgnoreTheRest) {
  // Codes count modulo 256: 300 gives 44, and 2147483647, the largest one accepted, gives 255.
  const std::string file = Convert("@12 Cursor keys\r\nleft\r\n@300\r\nfile\r\n@2147483647\r\nlast\r\n");
  EXPECT_EQ(SectionOf(file, 12), Lines({"left"}) + '\x1a');
  EXPECT_EQ(SectionOf(file, 44), Lines({"file"}) + '\x1a');
  EXPECT_EQ(SectionOf(file, 255), Lines({"last"}) + '\x1a');
  EXPECT_EQ(EntryOf(file, 12).offset, kIndexSize);
}

struct BadSource {
  std::string source;
  std::string message;
};

void PrintTo(const BadSource& bad, std::ostream* out) { *out << bad.message; }

class HelpSourceFailureTest : public HelpSourceReaderTest,
                              public ::testing::WithParamInterface<BadSource> {};

TEST_P(HelpSourceFailureTest, EndsTheRunWithTheMessageAndNoHelpFile) {
  EXPECT_EQ(FailureOf(GetParam().source), GetParam().message);
  // The exception breaks the build off halfway, so the writer is reset before the folder is
  // searched for a help file or temporary.
  ResetHelpFileWriter();
  EXPECT_TRUE(OldHelpFileKept());
}

INSTANTIATE_TEST_SUITE_P(
    Messages, HelpSourceFailureTest,
    ::testing::Values(
        BadSource{"@1\r\ntext\r\n@ 12\r\n", "missing command code on input line 3"},
        BadSource{"one\r\ntwo\r\n@\r\n", "missing command code on input line 3"},
        BadSource{"@x12\r\n", "missing command code on input line 1"},
        BadSource{"\r\n@2147483648\r\n", "illegal command code on input line 2"},
        BadSource{"@99999999999999999999999999\r\n", "illegal command code on input line 1"},
        BadSource{"see \x10" "2147483648 here\r\n", "illegal primary keystroke code 2147483648"},
        BadSource{"a\r\nb\r\nsee \x13" "99999999999\r\n", "illegal secondary keystroke code 99999999999"},
        BadSource{"@1\r\nshort words\r\nthen xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx\r\n",
                  "Line 3 cannot be broken for wrap"},
        BadSource{" xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx\r\n",
                  "Line 1 cannot be broken for wrap"}));

struct Reference {
  const char* name;
  std::string line;
  std::string output;
};

void PrintTo(const Reference& reference, std::ostream* out) { *out << reference.name; }

class KeyReferenceTest : public HelpSourceReaderTest,
                         public ::testing::WithParamInterface<Reference> {};

TEST_P(KeyReferenceTest, BecomesTheBracketedKeyNamesOrNone) {
  Bind(12, kF1, "\x0b" "B");
  Bind(44, kShiftF2);
  std::string line = GetParam().line;
  InsertKeyNames(line);
  EXPECT_EQ(line, GetParam().output);
}

// 300 is looked up as 300 - 256 = 44. A mark without a digit behind it is dropped, and the
// character after it is kept without being tried as a mark itself, so a doubled mark leaves the
// second one and its digits in the line. 78 zeros and 12 are exactly 80 digits and still give
// command 12.
INSTANTIATE_TEST_SUITE_P(
    Cases, KeyReferenceTest,
    ::testing::Values(
        Reference{"Primary", "press \x10" "12 now", "press " + Bracketed("<F1>") + " now"},
        Reference{"Secondary", "or \x13" "12.", "or " + Bracketed("<CtrlK>B") + "."},
        Reference{"Both", "\x10" "12/\x13" "12", Bracketed("<F1>") + "/" + Bracketed("<CtrlK>B")},
        Reference{"CodeModulo256", "\x10" "300", Bracketed("<ShiftF2>")},
        Reference{"EmptySlot", "\x13" "44 and \x10" "13", "(None) and (None)"},
        Reference{"LetterBehindTheMark", "a\x10" "b", "ab"},
        Reference{"MarkAtTheEnd", "end\x13", "end"},
        Reference{"DoubledMarkLeavesTheSecond", "\x10\x10" "12", "\x10" "12"},
        Reference{"LeadingZeros", "\x10" "0012", Bracketed("<F1>")},
        // The digits behind the 80th are taken out of the line but add nothing
        // to the code: command 0, whose primary slot is empty.
        Reference{"OnlyTheFirst80DigitsCount", "\x10" + std::string(80, '0') + "12 x", "(None) x"},
        Reference{"EightyDigitsStillCount", "\x10" + std::string(78, '0') + "12 x",
                  Bracketed("<F1>") + " x"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(HelpSourceReaderTest, ReferencesInTheSourceCountTowardsTheLineWidth) {
  // The key name has 8 characters and the bytes 2 and 3 add two, so the lines come to 49 + 1 + 10
  // = 60 and 50 + 1 + 10 = 61. Counted as the 2 characters in the source, the reference would fit
  // both times.
  Bind(5, kAltF12);
  // The replaced reference is 10 characters: after 49 letters and a blank the
  // line is full, after 50 it no longer fits.
  const std::string fits = std::string(49, 'a') + " \x10" "5";
  EXPECT_EQ(SectionFrom("@1\r\n" + fits + "\r\nnext\r\n", 1),
            Lines({std::string(49, 'a') + " " + Bracketed("<AltF12>"), "next"}) + '\x1a');
  const std::string too_long = std::string(50, 'a') + " \x10" "5";
  EXPECT_EQ(SectionFrom("@1\r\n" + too_long + "\r\nnext\r\n", 1),
            Lines({std::string(50, 'a'), Bracketed("<AltF12>") + " next"}) + '\x1a');
}

// Words of five letters with single blanks between them.
std::string Words(int count) {
  // A text of n words has 6n - 1 characters and word k, counted from 0, starts at 6k; the tests
  // cut their expected lines by this.
  std::string text;
  for (int n = 0; n < count; ++n) text += (n ? " " : "") + std::string(5, static_cast<char>('a' + n % 26));
  return text;
}

TEST_F(HelpSourceReaderTest, ParagraphsAreFilledToSixtyColumnsAtWordEnds) {
  // Ten words make 59 characters and an eleventh would make 65, so the breaks drop the blanks at
  // offsets 59 and 119 and leave two words for the last line.
  const std::string paragraph = Words(22);  // 131 characters
  const std::string section = SectionFrom("@1\r\n" + paragraph + "\r\n", 1);
  EXPECT_EQ(section, Lines({paragraph.substr(0, 59), paragraph.substr(60, 59), paragraph.substr(120)}) +
                         '\x1a');
}

TEST_F(HelpSourceReaderTest, ParagraphsAreFilledToThirtyFourColumnsAfterTheNarrowSwitch) {
  // The same words spread over source lines join with one blank.
  const std::string words = Words(12);
  // The line end replaces the blank at offset 17. Five words are 29 characters and six are 35, one
  // over the width.
  const std::string source = "@1\r\n" + words.substr(0, 17) + "\r\n" + words.substr(18) + "\r\n";
  EXPECT_EQ(SectionFrom(source, 1, 34),
            Lines({words.substr(0, 29), words.substr(30, 29), words.substr(60)}) + '\x1a');
}

TEST_F(HelpSourceReaderTest, OnlyOneBlankOfARunIsDroppedAtTheBreak) {
  // Columns 59 to 61 are blank. The break takes the one at 59, and the other two open the next
  // line.
  const std::string source = "@1\r\n" + std::string(58, 'a') + "   bb\r\n";
  EXPECT_EQ(SectionFrom(source, 1), Lines({std::string(58, 'a'), "  bb"}) + '\x1a');
}

TEST_F(HelpSourceReaderTest, AWordOfExactlyTheLineWidthFitsOnItsLine) {
  const std::string word(60, 'w');
  EXPECT_EQ(SectionFrom("@1\r\n" + word + " tail\r\n", 1), Lines({word, "tail"}) + '\x1a');
}

TEST_F(HelpSourceReaderTest, CentredLinesStandAloneBetweenParagraphEnds) {
  const std::string title(20, 'T');
  // The title gets (60 - 20) / 2 = 20 blanks in front, and at width 34 it gets (34 - 20) / 2 = 7.
  EXPECT_EQ(SectionFrom("@1\r\n\r\n&" + title + "\r\n\r\n", 1),
            Lines({"", std::string(20, ' ') + title, ""}) + '\x1a');
  EXPECT_EQ(SectionFrom("@1\r\n&" + title + "\r\n\r\n", 1, 34),
            Lines({std::string(7, ' ') + title, ""}) + '\x1a');
  // Too wide to centre: left as it is; without a paragraph end it joins the text.
  const std::string wide(61, 'x');
  // Centring gives (60 - 2) / 2 = 29 blanks; the thirtieth is the one that joins a source line to
  // the text before it.
  EXPECT_EQ(SectionFrom("@1\r\nbefore\r\n&ab\r\n", 1), Lines({"before" + std::string(30, ' ') + "ab"}) + '\x1a');
  EXPECT_EQ(FailureOf("&" + wide + "\r\n"), "Line 1 cannot be broken for wrap");
}

TEST_F(HelpSourceReaderTest, LineBreaksPageBreaksAndEmptyLinesEndTheParagraph) {
  // A leading ) ends the open line and ] ends the page as well, while an unmarked line joins the
  // text before it. The empty line closes "five" and adds an empty line. With no text open the
  // bare ) adds nothing, so "six" comes right after the page end.
  const std::string source =
      "@1\r\n"
      "one\r\n"
      "two\r\n"
      ")three\r\n"
      "four\r\n"
      "]five\r\n"
      "\r\n"
      "]\r\n"
      ")\r\n"
      "six\r\n";
  EXPECT_EQ(SectionFrom(source, 1),
            Lines({"one two", "three four"}) + '\x0c' + Lines({"five", ""}) + '\x0c' + Lines({"six"}) +
                '\x1a');
}

TEST_F(HelpSourceReaderTest, APageBreakOnAnEmptyPageWritesNothing) {
  std::string fifteen;
  for (int n = 0; n < 15; ++n) fifteen += ")l\r\n";
  const std::string file = Convert("@1\r\n]first\r\n@2\r\n" + fifteen + "]\r\nmore\r\n");
  EXPECT_EQ(SectionOf(file, 1), Lines({"first"}) + '\x1a');
  // The 15th line ended the page already: no second end-of-page byte.
  EXPECT_EQ(SectionOf(file, 2), Lines(std::vector<std::string>(15, "l")) + '\x0c' + Lines({"more"}) + '\x1a');
}

TEST_F(HelpSourceReaderTest, TheSourceEndsAtByte26AndAFinalLineEndAddsNoLine) {
  EXPECT_EQ(SectionFrom("@1\r\nkept\r\nalso kept\x1a dropped\r\nnever\r\n", 1),
            Lines({"kept also kept"}) + '\x1a');
  // A line end right before byte 26 or the end of the file opens no further line, which would show
  // as an extra byte 14.
  EXPECT_EQ(SectionFrom("@1\r\nlast\r\n\x1a", 1), Lines({"last"}) + '\x1a');
  EXPECT_EQ(SectionFrom("@1\r\nlast\r\n", 1), Lines({"last"}) + '\x1a');
  EXPECT_EQ(SectionFrom("@1\r\nlast", 1), Lines({"last"}) + '\x1a');
}

TEST_F(HelpSourceReaderTest, LoneLineFeedsAndCarriageReturnsEndLinesToo) {
  // The pair \r\n is one line end, but \n\n and \r\r are two with an empty line between them. The
  // ) then finds the paragraph already ended and adds no second empty line.
  EXPECT_EQ(SectionFrom("@1\none\n\ntwo\rthree\r\r)four\r\n", 1),
            Lines({"one", "", "two three", "", "four"}) + '\x1a');
}

TEST_F(HelpSourceReaderTest, SourceLinesAreCutTo255Characters) {
  const std::string words = Words(50);  // 299 characters
  // Four output lines take ten words each, 240 characters with their blanks, which leaves 15 for
  // the last one.
  const std::string file = Convert("@1\r\n" + words + "\r\n", 60);
  // 42 full words and the first three letters of the 43rd: 255 characters.
  const std::string kept = words.substr(0, 255);
  EXPECT_EQ(SectionOf(file, 1),
            Lines({kept.substr(0, 59), kept.substr(60, 59), kept.substr(120, 59), kept.substr(180, 59),
                   kept.substr(240)}) +
                '\x1a');
}

TEST_F(HelpSourceReaderTest, TextWithoutSectionLinesIsDescribedByEntry255) {
  const std::string file = Convert("Just text\r\n\r\nand more\r\n");
  EXPECT_EQ(EntryOf(file, 255).offset, 0u);
  EXPECT_EQ(EntryOf(file, 255).length, file.size());
  EXPECT_EQ(file.substr(kIndexSize), Lines({"Just text", "", "and more"}) + '\x1a');
}

TEST_F(HelpSourceReaderTest, ASourceWithoutAnyLineGivesEntry255TheIndexAndTheEndByte) {
  for (const std::string source : {"", "\x1a", "\x1a@1\r\ntext\r\n"}) {
    const std::string file = Convert(source);
    EXPECT_EQ(file.size(), kIndexSize + 1);
    EXPECT_EQ(EntryOf(file, 255).offset, 0u);
    EXPECT_EQ(EntryOf(file, 255).length, kIndexSize + 1);
    EXPECT_EQ(file.back(), '\x1a');
    EXPECT_EQ(SourceLineNumber(), 0);
  }
}

TEST_F(HelpSourceReaderTest, TextBeforeTheFirstSectionFollowsTheIndexUnreferenced) {
  const std::string file = Convert("Preface\r\n@7\r\nSeven\r\n");
  // "Preface" and its byte 14 are 8 bytes, so section 7 starts that much later. The report counts
  // sections only: "Seven" with bytes 14 and 26 makes 7, although the preface is longer.
  EXPECT_EQ(file.substr(kIndexSize, 8), Lines({"Preface"}));
  EXPECT_EQ(EntryOf(file, 7).offset, kIndexSize + 8);
  EXPECT_EQ(EntryOf(file, 255).length, 0);
  EXPECT_NE(ScreenText().find("Longest help section: 7 bytes"), std::string::npos);
}

TEST_F(HelpSourceReaderTest, TheFunctionKeyListNamesTheFirstCommandBoundToEachKey) {
  // The list runs in key order, not command order. A key is named after the lowest code that holds
  // it in either slot, so F3 goes to command 5.
  Bind(5, "x", kF3);     // secondary of 5 ...
  Bind(9, kF3, kF1);     // ... comes before primary of 9
  Bind(30, kAltF12);
  Bind(31, std::string{'\0', 71});  // Home is no function key
  Bind(200, kShiftF2);
  const std::string section = SectionFrom("@181\r\n|Keys above\r\n", 181);
  // Names start behind 14 characters, brackets and their bytes counted: F1 takes 6 and 8 blanks,
  // ShiftF2 11 and 3, AltF12 10 and 4. The text behind | follows the list on a line of its own.
  EXPECT_EQ(section, Lines({Bracketed("<F1>") + "        Page up",
                            Bracketed("<F3>") + "        Line down",
                            Bracketed("<ShiftF2>") + "   Set Autosave time delay",
                            Bracketed("<AltF12>") + "    Delete right word", "Keys above"}) +
                         '\x1a');
}

TEST_F(HelpSourceReaderTest, AFunctionKeyOwnedByAnUnnamedCodeIsNotListed) {
  // The search stops at 195, the lowest code holding F1, and does not go on to 200, although that
  // command has a name.
  Bind(195, kF1);
  Bind(200, kF1);
  EXPECT_EQ(FindCommandForKey(kF1), "");
  EXPECT_EQ(SectionFrom("@1\r\n|\r\n", 1), std::string("\x1a"));
}

TEST_F(HelpSourceReaderTest, FunctionKeyLinesWrapAtTheNarrowWidth) {
  // The name's 26 characters follow the 14 of the key column. The last blank that fits is the one
  // after "File", so the first line has 29 characters.
  Bind(212, kF1);  // "Toggle use File Descriptio": the line is 40 characters
  EXPECT_EQ(SectionFrom("@1\r\n|\r\n", 1, 34),
            Lines({Bracketed("<F1>") + "        Toggle use File", "Descriptio"}) + '\x1a');
}

class BuildIndexedHelpTest : public HelpSourceReaderTest {};

TEST_F(BuildIndexedHelpTest, BuildsTheHelpFileFromTheSourceInTheCurrentDirectory) {
  Bind(34, kF3);
  testing::WriteWholeFile(dir_ / kTextHelpFileName, "@34\r\nFind with \x10" "34.\r\n");
  BuildIndexedHelp(60);
  EXPECT_EQ(SectionOf(HelpFile(), 34), Lines({"Find with " + Bracketed("<F3>") + "."}) + '\x1a');
}

// What row 1 showed at each write of the help file.
std::vector<std::string> first_rows;
// Looks at the screen, then passes the bytes on so that the file is still written. A row equal to
// the last one noted is skipped, so the list holds changes, not writes.
std::size_t WriteAndLookAtRowOne(pc::File& file, const void* data, std::size_t count) {
  const std::string screen = ScreenText();
  const std::string row = screen.substr(0, screen.find('\n'));
  if (first_rows.empty() || first_rows.back() != row) first_rows.push_back(row);
  return file.Write(data, count);
}

TEST_F(BuildIndexedHelpTest, RowOneTellsTheSourceLineEverySixteenLines) {
  std::string source = "@1\r\n";
  for (int n = 2; n <= 40; ++n) source += ")line " + std::to_string(n) + "\r\n";
  testing::WriteWholeFile(dir_ / kTextHelpFileName, source);
  first_rows.clear();
  SetByteWriter(WriteAndLookAtRowOne);
  BuildIndexedHelp(60);
  // The zero index goes out before the first message, the real one after the report.
  EXPECT_EQ(first_rows, (std::vector<std::string>{"", "Writing indexed Help file...",
                                                  "Writing indexed Help file... 16",
                                                  "Writing indexed Help file... 32",
                                                  "Longest help section: 307 bytes"}));
}

TEST_F(BuildIndexedHelpTest, AMissingOrReadOnlySourceLeavesTheOldHelpFileAlone) {
  testing::WriteWholeFile(dir_ / kHelpFileName, "old help");
  EXPECT_EQ(ExitCodeOf([] { BuildIndexedHelp(60); }), 1);
  EXPECT_NE(ScreenText().find("Text help file not found"), std::string::npos) << ScreenText();
  EXPECT_EQ(HelpFile(), "old help");

  testing::WriteWholeFile(dir_ / kTextHelpFileName, "@1\r\ntext\r\n");
  // A source that can be read but not written is refused with the same message as a missing one.
  std::filesystem::permissions(dir_ / kTextHelpFileName, std::filesystem::perms::owner_read);
  // Both runs are judged by the same text on the screen, so the machine is reset between them.
  pc::testing::ResetMachine();
  EXPECT_EQ(ExitCodeOf([] { BuildIndexedHelp(60); }), 1);
  EXPECT_NE(ScreenText().find("Text help file not found"), std::string::npos) << ScreenText();
  EXPECT_EQ(HelpFile(), "old help");
}

}  // namespace
}  // namespace help

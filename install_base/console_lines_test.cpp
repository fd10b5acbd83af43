/*
 * Checks the installer's console helpers against a fake screen and scripted keys. Where the screen
 * is involved, ResetInstaller comes first, so that a case can push its keys, make the call and
 * read the result back from row 1 on. A call that ends the run arrives here as a ProgramEnded
 * exception carrying the exit code. The tests of the line helpers fill the screen with #
 * beforehand, which tells a cell that was blanked from one left alone.
 */
#include "install_base/console_lines.h"

#include <gtest/gtest.h>

#include "install_base/installer_test_support.h"
#include "pc/console.h"
#include "pc/video_memory.h"

namespace installer {
namespace {

using testing::ProgramEnded;
using testing::ResetInstaller;

TEST(CentreInFieldTest, Table) {
  struct Case {
    std::string text;
    char fill;
    int width;
    std::string expected;
  };
  // The text starts at (width - length) / 2 rounded down, so "ab" in 5 starts at 1. The cut to 80
  // applies after the padding too: in width 120 the x sits behind 59 dots and only 20 of the 60
  // behind it remain. The 90 letters are cut to 80 first, get 10 fill characters in front and then
  // lose another 10 at the end.
  const Case cases[] = {
      {" Installing: QV.EXE ", '=', 80, std::string(30, '=') + " Installing: QV.EXE " + std::string(30, '=')},
      {"ab", '*', 5, "*ab**"},  // the odd fill character goes to the right
      {"ab", '*', 6, "**ab**"},
      {"", '-', 3, "---"},
      {"abc", '*', 3, "abc"},    // as wide as the field: the text itself
      {"abcdef", '*', 3, "abcdef"},  // wider: not cut
      {"ab", '*', 0, "ab"},
      {"x", '.', 120, std::string(59, '.') + "x" + std::string(20, '.')},  // results hold at most 80
      {std::string(90, 'a'), '*', 100, std::string(10, '*') + std::string(70, 'a')},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CentreInField(c.text, c.fill, c.width), c.expected) << c.text << " in " << c.width;
  }
}

TEST(LineHelpersTest, ClearLineFromBlanksToTheRightEdgeInTheAttribute) {
  ResetInstaller();
  pc::Video().Fill('#', 0x07);
  ClearLineFrom(75, 3, 0x1E);
  for (int column = 1; column <= 80; ++column) {
    const bool cleared = column >= 75;
    EXPECT_EQ(pc::Video().Character(column, 3), cleared ? ' ' : '#') << column;
    EXPECT_EQ(pc::Video().Attribute(column, 3), cleared ? 0x1E : 0x07) << column;
  }
  // Blanking 81 - 75 = 6 cells ends exactly at column 80; one cell too many could spill into this
  // row.
  EXPECT_EQ(pc::Video().Character(1, 4), '#');
  ClearLineFrom(1, 4, 0x07);
  EXPECT_EQ(pc::testing::ScreenRow(4), "");
}

TEST(LineHelpersTest, CentreOnLine) {
  struct Case {
    std::string text;
    int first_column;
  };
  // The first column is 41 - length / 2 in whole numbers: 8 gives 37, 3 gives 40, 80 gives 1 and
  // 79 gives 41 - 39 = 2.
  const Case cases[] = {{"Locating", 37}, {"odd", 40}, {std::string(80, 'x'), 1}, {std::string(79, 'y'), 2}};
  for (const Case& c : cases) {
    ResetInstaller();
    pc::Video().Fill('#', 0x07);
    CentreOnLine(5, 0x4F, c.text);
    const std::string row = pc::testing::ScreenRow(5);
    EXPECT_EQ(row, std::string(static_cast<std::size_t>(c.first_column - 1), ' ') + c.text) << c.text;
    EXPECT_EQ(pc::Video().Attribute(80, 5), 0x4F);
    EXPECT_EQ(pc::Video().Character(1, 6), '#');
  }
}

TEST(AskYesNoTest, AnswersAndEcho) {
  struct Case {
    const char* name;
    std::vector<pc::KeyEvent> keys;
    char default_letter;
    bool yes;
    char echoed;
  };
  using pc::KeyEvent;
  // With no keys the answer comes from the value handed to ReadKey for ended input: Enter when the
  // default is Y or N, otherwise N, since a blank taken as the answer would keep the loop running.
  const Case cases[] = {
      {"lower y", {KeyEvent::Key('y')}, 'N', true, 'Y'},
      {"upper N", {KeyEvent::Key('N')}, 'Y', false, 'N'},
      {"Enter takes the default Y", {KeyEvent::Key('\r')}, 'Y', true, 'Y'},
      {"Enter takes the default N", {KeyEvent::Key('\r')}, 'N', false, 'N'},
      {"other keys are ignored", {KeyEvent::Key('x'), KeyEvent::Key('1'), KeyEvent::Key('n')}, 'Y', false, 'N'},
      // Extended keys are taken whole: the scan codes of Shift-F6 (89, 'Y'),
      // Alt-Plus (78, 'N') and Alt-2 (121, 'y') never answer.
      {"scan codes never answer",
       {KeyEvent::Extended(89), KeyEvent::Extended(78), KeyEvent::Extended(121), KeyEvent::Key('y')},
       'N', true, 'Y'},
      {"keys run out with a default", {}, 'Y', true, 'Y'},
      {"keys run out without a default", {}, ' ', false, 'N'},
  };
  for (const Case& c : cases) {
    pc::testing::FakeHost& host = ResetInstaller();
    for (const KeyEvent& k : c.keys) host.Push(k);
    EXPECT_EQ(AskYesNo("Write changes?", c.default_letter), c.yes) << c.name;
    EXPECT_EQ(pc::testing::ScreenRow(1),
              std::string("Write changes? (Y/N/<Enter> for ") + c.default_letter + ") " + c.echoed)
        << c.name;
    EXPECT_EQ(pc::console::WhereY(), 2) << c.name;
  }
}

TEST(AskLetterTest, AnswersWithoutEcho) {
  struct Case {
    const char* name;
    std::vector<pc::KeyEvent> keys;
    std::string letters;
    char answer;
  };
  using pc::KeyEvent;
  // An empty letter list leaves no fallback, so 27 is used, matches nothing, and the ended input
  // gives 0. "wq" goes the same way, because a letter serves as fallback only if it equals its own
  // capital.
  const Case cases[] = {
      {"lower case counts", {KeyEvent::Key('w')}, "WQ", 'W'},
      {"refused letters are skipped", {KeyEvent::Key('x'), KeyEvent::Key('Q')}, "WQ", 'Q'},
      // PgDn is 0 and scan code 0x51 ('Q'): skipped whole, not an answer.
      {"PgDn is no Q", {KeyEvent::Extended(0x51), KeyEvent::Key('w')}, "WQ", 'W'},
      {"Shift-F4 is no W", {KeyEvent::Extended(87), KeyEvent::Key('q')}, "WQ", 'Q'},
      {"keys run out: Q", {}, "WQ", 'Q'},
      {"keys run out: N", {}, "YN", 'N'},
      {"keys run out: first letter", {}, "FE", 'F'},
      {"keys run out: no letters", {}, "", '\0'},
      // Small letters are never answered (the key is made a capital first);
      // the wait must still end once the keys have run out.
      {"keys run out: only small letters", {}, "wq", '\0'},
      {"keys run out: a small q is no Q", {}, "qN", 'N'},
  };
  for (const Case& c : cases) {
    pc::testing::FakeHost& host = ResetInstaller();
    for (const KeyEvent& k : c.keys) host.Push(k);
    EXPECT_EQ(AskLetter("W-write or Q-quit: ", c.letters), c.answer) << c.name;
    // The prompt's last blank is missing because ScreenRow drops trailing blanks; an echoed answer
    // would show behind the colon.
    EXPECT_EQ(pc::testing::ScreenRow(1), "W-write or Q-quit:") << c.name;
  }
}

TEST(FatalErrorTest, ClearsShowsWaitsForALineAndEndsWithCode1) {
  pc::testing::FakeHost& host = ResetInstaller();
  // Break checking, colour and the earlier text are set up to be undone: FatalError clears the
  // screen in the starting attribute, and ending the run restores the setting.
  pc::console::SetBreakChecking(true);
  SwitchOffBreakChecking();
  screen::SetTextAttr(0x1E);
  pc::console::WriteLine("earlier text");
  host.Keys("typed\r").Keys("after");
  try {
    FatalError("Executable file QV.EXE not found");
    FAIL() << "returned";
  } catch (const ProgramEnded& e) {
    EXPECT_EQ(e.code, 1);
  }
  EXPECT_EQ(pc::testing::ScreenRow(1), "");
  EXPECT_EQ(pc::testing::ScreenRow(2), "Executable file QV.EXE not found - press Enter");
  EXPECT_EQ(pc::testing::ScreenRow(3), "typed");
  EXPECT_EQ(pc::Video().Attribute(1, 2), 0x07);  // the console's attribute at start
  EXPECT_EQ(host.Remaining(), 5u);                // the line up to Enter was taken
  EXPECT_TRUE(pc::console::BreakChecking());      // the kept setting is back
}

TEST(FatalErrorTest, EndsAlsoWhenTheKeysRunOut) {
  // The hint with its dash is 14 characters: 65 + 14 = 79 stays on the row, while 66 + 14 = 80
  // already moves to the next. No keys are pushed, so the wait for a line has to end by itself.
  struct Case {
    std::size_t length;
    std::string row2, row3;
  };
  // The hint goes behind the message where the row has room, else below it.
  const Case cases[] = {
      {65, std::string(65, 'm') + " - press Enter", ""},
      {66, std::string(66, 'm'), "press Enter"},
      {100, std::string(80, 'm'), "press Enter"},  // cut to 80 characters
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.length);
    ResetInstaller();
    EXPECT_THROW(FatalError(std::string(c.length, 'm')), ProgramEnded);
    EXPECT_EQ(pc::testing::ScreenRow(2), c.row2);
    EXPECT_EQ(pc::testing::ScreenRow(3), c.row3);
    EXPECT_EQ(pc::testing::ScreenRow(4), "");
  }
}

TEST(OpenForUpdateTest, ExistingWritableFilesOnly) {
  ResetInstaller();
  testing::ScratchFolder folder;
  testing::WriteBytes("Data.bin", {1, 2, 3});
  testing::WriteBytes("locked.bin", {4});
  testing::MakeReadOnly("locked.bin");
  std::filesystem::create_directory("folder");
  pc::File file;
  EXPECT_TRUE(OpenForUpdate("DATA.BIN", file));  // found without regard to case
  EXPECT_TRUE(file.IsOpen());
  pc::File other;
  EXPECT_FALSE(OpenForUpdate("missing.bin", other));
  // The file exists, but the open asks for reading and writing, which a read-only file refuses.
  EXPECT_FALSE(OpenForUpdate("locked.bin", other));
  EXPECT_FALSE(OpenForUpdate("folder", other));
  EXPECT_FALSE(OpenForUpdate("", other));
}

}  // namespace
}  // namespace installer

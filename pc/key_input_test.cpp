/*
 * Checks the console's key input by scripting a fake host and reading the result back through
 * ReadKey, KeyPressed and ReadLine. Each test resets the machine first, since the key buffer, the
 * end of input and the status byte are shared state that would leak into the next test. The input
 * takes events from the script one at a time as it needs them, so the order of the reads decides
 * when a Scroll Lock or the end takes effect. Side effects are seen in the screen, the cursor and
 * the host's counts of waits, draws and beeps.
 */
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "pc/console.h"
#include "pc/keyboard_status.h"
#include "pc/testing/fake_host.h"
#include "pc/video_bios.h"

namespace pc::console {
namespace {

using pc::testing::ResetMachine;
using pc::testing::ScreenRow;

constexpr std::uint8_t kScanUp = 72;
constexpr std::uint8_t kScanF1 = 59;

TEST(KeyInput, PlainKeysArriveAsTheirCodes) {
  ResetMachine().Keys("a\r\x1b\x7f\xff");
  for (const int expected : std::initializer_list<int>{'a', '\r', 0x1b, 0x7f, 0xff}) EXPECT_EQ(ReadKey(), expected);
}

TEST(KeyInput, ExtendedKeysArriveAsZeroThenScanCode) {
  ResetMachine().Extended(kScanUp).Keys("x").Extended(kScanF1);
  EXPECT_EQ(ReadKey(), 0);
  EXPECT_TRUE(KeyPressed());  // the scan code is waiting
  EXPECT_EQ(ReadKey(), kScanUp);
  EXPECT_EQ(ReadKey(), 'x');
  EXPECT_EQ(ReadKey(), 0);
  EXPECT_EQ(ReadKey(), kScanF1);
}

TEST(KeyInput, InsFlipsTheInsertStateWhenItIsRead) {
  auto& host = ResetMachine();
  host.Keys("a").Extended(kScanIns).Keys("b").Extended(kScanIns);
  EXPECT_FALSE(InsertState());
  EXPECT_TRUE(KeyPressed());
  EXPECT_EQ(ReadKey(), 'a');
  EXPECT_TRUE(KeyPressed());
  EXPECT_FALSE(InsertState());  // seen waiting, not yet read
  EXPECT_EQ(ReadKey(), 0);
  // The flip comes with the 0, so the state is already on before the scan code is fetched.
  EXPECT_TRUE(InsertState());
  EXPECT_EQ(ReadKey(), kScanIns);
  EXPECT_TRUE(InsertState());
  EXPECT_EQ(ReadKey(), 'b');
  EXPECT_TRUE(InsertState());
  EXPECT_EQ(ReadKey(), 0);
  EXPECT_FALSE(InsertState());
  EXPECT_EQ(bios::DataByte(bios::kKeyboardStatus) & 0x80, 0);
}

TEST(KeyInput, ScrollLockIsAppliedInStreamOrderAndNeverDelivered) {
  auto& host = ResetMachine();
  host.Keys("a").ScrollLock().Keys("b").ScrollLock().ScrollLock().ScrollLock().Keys("c");
  EXPECT_EQ(ReadKey(), 'a');
  EXPECT_FALSE(ScrollLockState());
  EXPECT_TRUE(KeyPressed());  // reads up to 'b', passing one chord
  EXPECT_TRUE(ScrollLockState());
  EXPECT_NE(bios::DataByte(bios::kKeyboardStatus) & 0x10, 0);
  EXPECT_EQ(ReadKey(), 'b');
  EXPECT_TRUE(ScrollLockState());
  EXPECT_EQ(ReadKey(), 'c');  // three more chords on the way
  // One flip before 'b' and three after it make four, so the state is off again.
  EXPECT_FALSE(ScrollLockState());
}

TEST(KeyInput, ScrollLockAloneIsNoKey) {
  auto& host = ResetMachine();
  host.ScrollLock().Nothing().Keys("k");
  // The chord is applied but is no key, so the same call goes on to the next event, and the empty
  // answer makes it false.
  EXPECT_FALSE(KeyPressed());
  EXPECT_TRUE(ScrollLockState());
  EXPECT_TRUE(KeyPressed());
  EXPECT_EQ(ReadKey(), 'k');
}

TEST(KeyInput, KeyPressedWaitsBrieflyAndDrawsWhenNothingIsWaiting) {
  auto& host = ResetMachine();
  host.Nothing().Keys("z");
  const int presents = host.Presents();
  EXPECT_FALSE(KeyPressed());
  EXPECT_EQ(host.Presents(), presents + 1);
  ASSERT_EQ(host.Waits().size(), 1u);
  EXPECT_GT(host.Waits()[0], 0);
  EXPECT_LE(host.Waits()[0], 20);
  EXPECT_TRUE(KeyPressed());
  EXPECT_TRUE(KeyPressed());  // asking again takes nothing
  // One wait for the empty poll and one that fetched 'z'; the third call found 'z' in the buffer.
  EXPECT_EQ(host.Waits().size(), 2u);
  EXPECT_EQ(ReadKey(), 'z');
}

TEST(KeyInput, ReadKeyDrawsThenWaitsWithoutLimit) {
  auto& host = ResetMachine();
  host.Nothing().Nothing().Keys("q");
  EXPECT_EQ(ReadKey(), 'q');
  // An empty answer only sends ReadKey round again, so two of them and the key make three waits.
  ASSERT_EQ(host.Waits().size(), 3u);
  for (const int wait : host.Waits()) EXPECT_LT(wait, 0);
  EXPECT_GE(host.Presents(), 1);
}

TEST(KeyInput, EndOfInputAnswersEveryWaitAtOnce) {
  auto& host = ResetMachine();
  host.Keys("a").ScrollLock().End().Keys("never");
  EXPECT_FALSE(InputEnded());
  EXPECT_EQ(ReadKey(), 'a');
  // True at the end as well, so that a program polling before it reads gets on to ReadKey and its
  // at_end value.
  EXPECT_TRUE(KeyPressed());
  EXPECT_TRUE(InputEnded());
  EXPECT_TRUE(ScrollLockState());  // the chord before the end still counts
  for (const int at_end : std::initializer_list<int>{27, 13, 'N', 'Q'}) EXPECT_EQ(ReadKey(static_cast<std::uint8_t>(at_end)), at_end);
  EXPECT_EQ(ReadKey(), 27);
  for (int i = 0; i < 1000; ++i) ASSERT_TRUE(KeyPressed());
  const std::size_t waits = host.Waits().size();
  ReadKey();
  KeyPressed();
  EXPECT_EQ(host.Waits().size(), waits);  // the host is not asked again
}

TEST(KeyInput, AnExtendedKeyLastKeepsItsScanCode) {
  ResetMachine().Extended(kScanUp).End();
  EXPECT_EQ(ReadKey(), 0);
  // A pending scan code goes out before the end is looked at, so at_end cannot split the pair.
  EXPECT_EQ(ReadKey(27), kScanUp);
  EXPECT_EQ(ReadKey(27), 27);
}

TEST(KeyInput, ScriptRunningOutEndsTheInput) {
  ResetMachine();
  EXPECT_EQ(ReadKey(13), 13);
  EXPECT_TRUE(InputEnded());
}

TEST(KeyInput, ResetForgetsBufferedKeysAndTheEnd) {
  auto& host = ResetMachine();
  host.Extended(kScanUp).End();
  EXPECT_EQ(ReadKey(), 0);
  EXPECT_EQ(ReadKey(), kScanUp);
  EXPECT_EQ(ReadKey(), 27);
  EXPECT_TRUE(InputEnded());
  host.Keys("n");
  // 'n' is queued behind an end already seen; the input asks the host again only after the reset.
  Reset();
  EXPECT_FALSE(InputEnded());
  EXPECT_EQ(ReadKey(), 'n');
}

TEST(ReadLine, EchoesEditsAndEndsWithEnter) {
  ResetMachine().Keys("abx\bc\r");
  Write("> ");
  EXPECT_EQ(ReadLine(), "abc");
  EXPECT_EQ(ScreenRow(1), "> abc");
  EXPECT_EQ(WhereX(), 1);
  EXPECT_EQ(WhereY(), 2);
}

TEST(ReadLine, BackspaceStopsAtTheStartAndExtendedKeysAreIgnored) {
  // If ReadLine did not swallow the scan codes, 72 and 82 would be typed as 'H' and 'R'.
  ResetMachine().Keys("\b\bx").Extended(kScanUp).Extended(kScanIns).Keys("y\r");
  Write(">");
  EXPECT_EQ(ReadLine(), "xy");
  EXPECT_EQ(ScreenRow(1), ">xy");
}

TEST(ReadLine, EscAndBackspaceTakeTheTypedCharactersBackAlsoAcrossARowEnd) {
  struct Case {
    const char* name;
    std::string keys;
    std::string line, row1, row2;
    int column, row;  // the cursor before Enter
  };
  const std::string to_edge(5, 'a');   // from column 76 to the row's end
  // On the wrapped line, eight characters from column 76 end on row 2. EraseFrom gets start 75 and
  // expected row (75 + 8) / 80 + 1 = 2, which is where the cursor stands, so nothing has scrolled
  // and the blanks go from column 76 of row 1.
  const Case cases[] = {
      {"esc empties", "abc\x1b", "", ">>>", "", 76, 1},
      {"esc, then typed", "abc\x1bxy", "xy", ">>>xy", "", 78, 1},
      {"esc on a wrapped line", to_edge + "bcd\x1b", "", ">>>", "", 76, 1},
      {"backspace back over the row end", to_edge + "b\b\b", "aaaa", ">>>aaaa", "", 80, 1},
      {"esc with nothing typed", "\x1b\x1bz", "z", ">>>z", "", 77, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResetMachine().Keys(c.keys);
    GoTo(73, 1);
    Write(">>>");
    // Enter is held back to look at the cursor first.
    const std::string line = ReadLine("at end");
    // The script runs out without an Enter, so ReadLine returns its default and leaves the cursor
    // where the last edit put it.
    EXPECT_EQ(line, "at end");
    EXPECT_EQ(ScreenRow(1), std::string(72, ' ') + c.row1);
    EXPECT_EQ(ScreenRow(2), c.row2);
    EXPECT_EQ(WhereX(), c.column);
    EXPECT_EQ(WhereY(), c.row);
  }
}

TEST(ReadLine, EndOfInputGivesTheDefaultAndWritesNothing) {
  ResetMachine().Keys("par");
  EXPECT_EQ(ReadLine("QV.CFG"), "QV.CFG");
  EXPECT_EQ(ScreenRow(1), "par");
  EXPECT_EQ(ReadLine("again"), "again");
}

TEST(ReadLine, StopsTakingCharactersAtTheLineLimit) {
  auto& host = ResetMachine();
  host.Keys(std::string(300, 'w')).Keys("\r");
  const std::string line = ReadLine();
  EXPECT_EQ(line, std::string(255, 'w'));
  // 300 typed less 255 taken leaves 45 refused, with one beep each. Enter is tested before the
  // limit, so a full line can still be ended.
  EXPECT_EQ(host.Beeps(), 45);
}

}  // namespace
}  // namespace pc::console

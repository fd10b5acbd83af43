/*
 * Checks how ReadKeyCode turns queued keystrokes into one-byte codes, and what it swallows on the
 * way. The tests start a fresh fake machine, queue plain and extended keys on the host, then read
 * the codes back in the same order. Swallowed keys give no code, so a plain key usually follows
 * them to let the read return, and their effect shows in the beep count, the insert state or the
 * cursor shape. Handlers and the idle procedure are plain function pointers, so they report
 * through variables at namespace scope.
 */
#include <gtest/gtest.h>

#include <string>

#include "pc/keyboard_status.h"
#include "pc/keystroke.h"
#include "pc/video_bios.h"
#include "screen/display_state.h"
#include "screen/key_reading.h"
#include "screen/screen_test_support.h"

namespace screen {
namespace {

using testing::StartMaintenanceScreen;

TEST(KeyReading, OrdinaryAndExtendedKeys) {
  auto& host = StartMaintenanceScreen();
  // Scan codes below 128 gain 128: 72 becomes 200, Up, and 0x47 (71) becomes 199, Home.
  host.Keys("a\r\x1b\x08\x09").Extended(72).Extended(132).Extended(0x47).Keys("\xC8");
  EXPECT_EQ(ReadKeyCode(), 'a');
  EXPECT_EQ(ReadKeyCode(), 13);
  EXPECT_EQ(ReadKeyCode(), 27);
  EXPECT_EQ(ReadKeyCode(), 8);
  EXPECT_EQ(ReadKeyCode(), 9);
  EXPECT_EQ(ReadKeyCode(), key::kUp);
  EXPECT_EQ(ReadKeyCode(), 132);  // Ctrl-PgUp: a scan code of 128 or more stays
  EXPECT_EQ(ReadKeyCode(), key::kHome);
  EXPECT_EQ(ReadKeyCode(), 200);  // a typed 200 reads as Up
  EXPECT_EQ(host.Beeps(), 0);
}

TEST(KeyReading, ControlKeysStandForCursorAndEditingKeys) {
  struct Case {
    std::uint8_t control;
    std::uint8_t code;
  };
  // The last four codes have no entry in the translation and pass unchanged; Ctrl-V is absent
  // because it gives no code to compare.
  const Case cases[] = {{19, key::kLeft}, {4, key::kRight},     {5, key::kUp},
                        {24, key::kDown}, {3, key::kPgDn},      {18, key::kPgUp},
                        {7, key::kDel},   {1, key::kCtrlLeft},  {6, key::kCtrlRight},
                        {2, 2},           {20, 20},             {16, 16},
                        {21, 21}};
  for (const Case& c : cases) {
    auto& host = StartMaintenanceScreen();
    host.Keys(std::string(1, static_cast<char>(c.control)));
    EXPECT_EQ(ReadKeyCode(), c.code) << "control key " << int{c.control};
    EXPECT_EQ(host.Beeps(), 0);
  }
}

TEST(KeyReading, FunctionKeysBeepAndAreSwallowed) {
  auto& host = StartMaintenanceScreen();
  // F1, Shift-F1, Ctrl-F10, Alt-F10, F10, then a plain key.
  host.Extended(59).Extended(84).Extended(103).Extended(113).Extended(68).Keys("k");
  EXPECT_EQ(ReadKeyCode(), 'k');
  // The five keys give codes 187, 212, 231, 241 and 196, which include the ends of both
  // function-key ranges.
  EXPECT_EQ(host.Beeps(), 5);
}

TEST(KeyReading, F11AndF12AreOrdinaryExtendedKeys) {
  auto& host = StartMaintenanceScreen();
  // Both codes are above 127 and stay as they are; they lie outside 187-196 and 212-241, so they
  // neither beep nor vanish.
  host.Extended(133).Extended(134);
  EXPECT_EQ(ReadKeyCode(), 133);
  EXPECT_EQ(ReadKeyCode(), 134);
  EXPECT_EQ(host.Beeps(), 0);
}

int handler_calls = 0;
int inner_beeps_seen = 0;
pc::testing::FakeHost* current_host = nullptr;

void CountingHandler() { ++handler_calls; }

// A handler that itself reads a key: the function key it gets finds handlers
// disabled and beeps.
void ReadingHandler() {
  ++handler_calls;
  const int before = current_host->Beeps();
  EXPECT_EQ(ReadKeyCode(), 'i');
  inner_beeps_seen = current_host->Beeps() - before;
}

TEST(KeyReading, HandlersTakeFunctionKeysAndAreNotReentered) {
  auto& host = StartMaintenanceScreen();
  current_host = &host;
  handler_calls = 0;
  SetFunctionKeyHandler(187, &CountingHandler);
  host.Extended(59).Keys("x");
  EXPECT_EQ(ReadKeyCode(), 'x');
  EXPECT_EQ(handler_calls, 1);
  EXPECT_EQ(host.Beeps(), 0);

  handler_calls = 0;
  SetFunctionKeyHandler(188, &ReadingHandler);
  // The first 60 gives 188 and runs the handler, whose own read takes the second 60, beeps and
  // returns 'i'; 'o' is left for the outer read.
  host.Extended(60).Extended(60).Keys("i").Keys("o");
  EXPECT_EQ(ReadKeyCode(), 'o');
  EXPECT_EQ(handler_calls, 1);
  EXPECT_EQ(inner_beeps_seen, 1);
}

int idle_calls = 0;
void Idle() { ++idle_calls; }

TEST(KeyReading, PendingKeysComeFirstAndIdleRunsBeforeAWait) {
  auto& host = StartMaintenanceScreen();
  idle_calls = 0;
  SetIdleProcedure(&Idle);
  SetPendingKeys(std::string("p\x13", 2));
  host.Keys("k");
  EXPECT_EQ(ReadKeyCode(), 'p');
  EXPECT_EQ(ReadKeyCode(), key::kLeft);  // pending keys are translated too
  EXPECT_EQ(idle_calls, 0);
  EXPECT_EQ(ReadKeyCode(), 'k');
  EXPECT_EQ(idle_calls, 0);  // a key was already waiting
}

TEST(KeyReading, InsFlipsTheInsertStateAndReturnsNothing) {
  auto& host = StartMaintenanceScreen();
  host.Extended(pc::kScanIns).Keys("a");
  EXPECT_EQ(ReadKeyCode(), 'a');
  EXPECT_TRUE(pc::InsertState());
  EXPECT_EQ(pc::bios::CursorShape(), 0x0407);
  host.Extended(pc::kScanIns).Keys("b");
  EXPECT_EQ(ReadKeyCode(), 'b');
  EXPECT_FALSE(pc::InsertState());
  EXPECT_EQ(pc::bios::CursorShape(), 0x0607);
}

TEST(KeyReading, CtrlVTogglesInsertWithAVisibleCursor) {
  auto& host = StartMaintenanceScreen();
  // Ctrl-V arrives as code 22, so ReadKeyCode toggles the insert state itself, then drops the key
  // as Ins.
  host.Keys("\x16z");
  EXPECT_EQ(ReadKeyCode(), 'z');
  EXPECT_TRUE(pc::InsertState());
  EXPECT_EQ(pc::bios::CursorShape(), 0x0407);
}

TEST(KeyReading, HiddenCursorStaysHidden) {
  auto& host = StartMaintenanceScreen();
  SetCursorShape(kHiddenShape);
  host.Keys("\x16z");
  EXPECT_EQ(ReadKeyCode(), 'z');
  EXPECT_FALSE(pc::InsertState());  // Ctrl-V does nothing
  EXPECT_EQ(pc::bios::CursorShape(), 0x2000);
  host.Extended(pc::kScanIns).Keys("y");
  EXPECT_EQ(ReadKeyCode(), 'y');
  EXPECT_TRUE(pc::InsertState());  // the keyboard flips it for Ins
  EXPECT_EQ(pc::bios::CursorShape(), 0x2000);
}

TEST(KeyReading, ExtendedKeyWithScanCodeZeroIs128) {
  // The keyboard's Ctrl-Break keystroke: 0 followed by scan code 0.
  auto& host = StartMaintenanceScreen();
  host.Extended(0).Keys("a");
  // More input is waiting, so the zero is taken as a scan code and becomes 0 + 128.
  EXPECT_EQ(ReadKeyCode(), 128);
  EXPECT_EQ(ReadKeyCode(), 'a');
}

TEST(KeyReading, InputEndingBetweenTheTwoHalvesGivesEsc) {
  auto& host = StartMaintenanceScreen();
  // The pending zero announces an extended key, but the keyboard has no scan code left to give.
  SetPendingKeys(std::string(1, '\0'));
  host.End();
  EXPECT_EQ(ReadKeyCode(), 27);
  EXPECT_EQ(ReadKeyCode(), 27);
}

TEST(KeyReading, EndOfInputGivesEsc) {
  auto& host = StartMaintenanceScreen();
  host.Extended(59).End();
  // F1 beeps once and the loop reads on into the end of input.
  EXPECT_EQ(ReadKeyCode(), 27);
  EXPECT_EQ(ReadKeyCode(), 27);
  EXPECT_EQ(host.Beeps(), 1);
}

}  // namespace
}  // namespace screen

#include "pc/key_input.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>

#include "pc/console.h"
#include "pc/host.h"
#include "pc/keyboard_status.h"
#include "pc/keystroke.h"

namespace pc::console {
namespace {

// How long KeyPressed waits for the host when nothing is buffered, so that a
// program polling the keyboard does not keep a core busy.
constexpr int kPollWaitMs = 15;
// A console line holds at most this many characters, as a DOS line buffer.
constexpr std::size_t kMaxLine = 255;

struct KeyInput {
  std::deque<KeyEvent> buffered;   // pulled from the host, not yet read
  bool scan_pending = false;       // the 0 of an extended key was handed out
  std::uint8_t pending_scan = 0;
  bool ended = false;
};

KeyInput input;

// Applies the Scroll Lock events and the end of input that stand before the
// next keystroke, in stream order. True when a keystroke is at the front.
bool SettleFront() {
  while (!input.buffered.empty()) {
    const KeyEvent& e = input.buffered.front();
    switch (e.kind) {
      case KeyEvent::Kind::kKeystroke:
        return true;
      case KeyEvent::Kind::kScrollLock:
        FlipScrollLockState();
        break;
      case KeyEvent::Kind::kEndOfInput:
        input.ended = true;
        input.buffered.clear();
        return false;
      case KeyEvent::Kind::kNone:
        break;
    }
    input.buffered.pop_front();
  }
  return false;
}

void Pull(int timeout_ms) {
  const KeyEvent e = CurrentHost().NextEvent(timeout_ms);
  if (e.kind != KeyEvent::Kind::kNone) input.buffered.push_back(e);
}

}  // namespace

void ResetKeyInput() { input = KeyInput{}; }

bool KeyPressed() {
  if (input.scan_pending || input.ended) return true;
  if (SettleFront()) return true;
  if (input.ended) return true;
  PresentNow();
  // Events that arrive at once (a Scroll Lock chord) do not end the wait.
  for (;;) {
    const KeyEvent e = CurrentHost().NextEvent(kPollWaitMs);
    if (e.kind == KeyEvent::Kind::kNone) return false;
    input.buffered.push_back(e);
    if (SettleFront() || input.ended) return true;
  }
}

std::uint8_t ReadKey(std::uint8_t at_end) {
  if (input.scan_pending) {
    input.scan_pending = false;
    return input.pending_scan;
  }
  for (;;) {
    if (SettleFront()) {
      const KeyEvent e = input.buffered.front();
      input.buffered.pop_front();
      if (e.code != 0) return e.code;
      // The keyboard flips the insert state for the Ins key; here that
      // happens when the program reads the key, so keys typed ahead act as
      // if typed one by one.
      if (e.scan == kScanIns) FlipInsertState();
      input.scan_pending = true;
      input.pending_scan = e.scan;
      return 0;
    }
    if (input.ended) return at_end;
    PresentNow();
    Pull(-1);
  }
}

bool InputEnded() { return input.ended; }

namespace {

// Where a typed line began, so that its characters can be taken back also
// where the line has wrapped onto the next row.
class LineEcho {
 public:
  LineEcho() : column_(WhereX()), row_(WhereY()) {}

  // Blanks the line's characters from the i-th on and puts the cursor there.
  // A line begun with the cursor outside the window (above it or left of
  // it) has no cells of the window to take back.
  void EraseFrom(std::size_t i, std::size_t length) {
    const Rect w = Window();
    const std::int64_t width = w.right - w.left + 1;
    if (width < 1 || row_ < 1 || column_ < 1) return;
    const std::int64_t start = (std::int64_t{row_} - 1) * width + column_ - 1;
    // The window scrolled while the line was typed: it began rows higher.
    const std::int64_t expected_row = (start + static_cast<std::int64_t>(length)) / width + 1;
    const std::int64_t first_row = row_ - std::max<std::int64_t>(0, expected_row - WhereY());
    const std::int64_t cell = (first_row - 1) * width + column_ - 1 + static_cast<std::int64_t>(i);
    if (cell < 0) return;
    const int column = static_cast<int>(cell % width) + 1;
    const int row = static_cast<int>(cell / width) + 1;
    GoTo(column, row);
    Write(std::string(length - i, ' '));
    GoTo(column, row);
  }

 private:
  int column_, row_;
};

}  // namespace

std::string ReadLine(std::string_view at_end) {
  std::string line;
  LineEcho echo;
  for (;;) {
    // The end of the input gives at_end and writes nothing more: a partly
    // typed line is dropped as it stands on the screen.
    const std::uint8_t key = ReadKey(0);
    if (key == 0) {
      if (input.ended && !input.scan_pending) return std::string(at_end);
      ReadKey(0);  // the scan code of an extended key, which a line ignores
      continue;
    }
    if (key == 13) {
      Write("\r\n");
      return line;
    }
    if (key == 8) {
      if (!line.empty()) {
        echo.EraseFrom(line.size() - 1, line.size());
        line.pop_back();
      }
      continue;
    }
    // Esc empties the line typed so far, as the DOS line input does.
    if (key == 27) {
      echo.EraseFrom(0, line.size());
      line.clear();
      continue;
    }
    if (line.size() >= kMaxLine) {
      Beep();
      continue;
    }
    const char ch = static_cast<char>(key);
    line.push_back(ch);
    Write(std::string_view(&ch, 1));
  }
}

}  // namespace pc::console

#include "pc/console.h"

#include <algorithm>

#include "pc/host.h"
#include "pc/key_input.h"
#include "pc/video_bios.h"
#include "pc/video_memory.h"

namespace pc::console {
namespace {

struct ConsoleState {
  Rect window{1, 1, kColumns, 25};
  std::uint8_t attribute = 0x07;
  bool direct_output = true;
  bool snow_checking = false;
  bool break_checking = true;
};

ConsoleState state;

// The window as far as the screen shows it: a mode set may have taken rows
// away since the window was set.
Rect Visible() {
  Rect r = state.window;
  const int rows = Video().Rows();
  r.bottom = std::min(r.bottom, rows);
  r.top = std::min(r.top, r.bottom);
  return r;
}

void MoveCursor(int column, int row) {  // whole-screen, 1-based
  bios::SetCursorPosition(static_cast<std::uint8_t>(std::clamp(row - 1, 0, 255)),
                          static_cast<std::uint8_t>(std::clamp(column - 1, 0, 255)));
}

int CursorColumn() { return bios::CursorColumn() + 1; }
int CursorRow() { return bios::CursorRow() + 1; }

void PutCell(int column, int row, std::uint8_t character) {
  if (state.direct_output) {
    Video().Put(column, row, character, state.attribute);
  } else {
    MoveCursor(column, row);
    bios::WriteCharAttr(character, state.attribute, 1);
  }
}

void BlankRow(const Rect& r, int row) {
  for (int c = r.left; c <= r.right; ++c) Video().Put(c, row, ' ', state.attribute);
}

void ScrollUp(const Rect& r) {
  VideoMemory& video = Video();
  for (int row = r.top; row < r.bottom; ++row)
    for (int c = r.left; c <= r.right; ++c)
      video.Put(c, row, video.Character(c, row + 1), video.Attribute(c, row + 1));
  BlankRow(r, r.bottom);
}

// The bytes Write acts on rather than shows.
bool IsControl(std::uint8_t byte) { return byte == 7 || byte == 8 || byte == 10 || byte == 13; }

// One row down from the given row; past the bottom the window scrolls.
int NextRow(const Rect& r, int row) {
  if (row < r.bottom) return row + 1;
  ScrollUp(r);
  return r.bottom;
}

}  // namespace

void SetWindow(int left, int top, int right, int bottom) {
  const int rows = Video().Rows();
  if (left < 1 || top < 1 || right > kColumns || bottom > rows || left > right || top > bottom) return;
  state.window = {left, top, right, bottom};
  MoveCursor(left, top);
}

Rect Window() { return Visible(); }

void Clear() {
  const Rect r = Visible();
  for (int row = r.top; row <= r.bottom; ++row) BlankRow(r, row);
  MoveCursor(r.left, r.top);
  PresentSoon();
}

void GoTo(int column, int row) {
  const Rect r = Visible();
  // Checked against the window's size first, so no position can overflow.
  if (column < 1 || row < 1 || column > r.right - r.left + 1 || row > r.bottom - r.top + 1) return;
  MoveCursor(column + r.left - 1, row + r.top - 1);
}

int WhereX() { return CursorColumn() - Visible().left + 1; }
int WhereY() { return CursorRow() - Visible().top + 1; }

void Write(std::string_view text) {
  const Rect r = Visible();
  int column = CursorColumn();
  int row = CursorRow();
  const auto* at = reinterpret_cast<const std::uint8_t*>(text.data());
  const auto* const end = at + text.size();
  while (at != end) {
    // A run of characters that ends short of the window's right edge goes to
    // video memory in one step; the cell that moves the cursor on to the next
    // row, and the control characters, one at a time below.
    if (state.direct_output && column < r.right) {
      const auto room = static_cast<std::size_t>(r.right - column);
      const std::uint8_t* stop = at + std::min(room, static_cast<std::size_t>(end - at));
      const std::uint8_t* run_end = at;
      while (run_end != stop && !IsControl(*run_end)) ++run_end;
      if (run_end != at) {
        const auto count = static_cast<std::size_t>(run_end - at);
        Video().PutRun(column, row, at, count, state.attribute);
        column += static_cast<int>(count);
        at = run_end;
        continue;
      }
    }
    const std::uint8_t byte = *at++;
    switch (byte) {
      case 7:
        Beep();
        break;
      case 8:
        if (column > r.left) --column;
        break;
      case 13:
        column = r.left;
        break;
      case 10:
        row = NextRow(r, row);
        break;
      default:
        PutCell(column, row, byte);
        // The cursor moves on at once, as on the PC: the last cell of the
        // bottom row scrolls the window before anything else is written.
        if (++column > r.right) {
          column = r.left;
          row = NextRow(r, row);
        }
        break;
    }
  }
  MoveCursor(column, row);
  PresentSoon();
}

void WriteLine(std::string_view text) {
  Write(text);
  Write("\r\n");
}

std::uint8_t TextAttr() { return state.attribute; }
void SetTextAttr(std::uint8_t attribute) { state.attribute = attribute; }

void SetDirectOutput(bool on) { state.direct_output = on; }
bool DirectOutput() { return state.direct_output; }
void SetSnowChecking(bool on) { state.snow_checking = on; }
bool SnowChecking() { return state.snow_checking; }

void Beep() { CurrentHost().Beep(); }

void SetBreakChecking(bool on) { state.break_checking = on; }
bool BreakChecking() { return state.break_checking; }

void Flush() { PresentNow(); }

void Reset() {
  state = ConsoleState{};
  state.window = {1, 1, kColumns, Video().Rows()};
  MoveCursor(1, 1);
  state.attribute = Video().Attribute(1, 1) & 0x7F;
  ResetKeyInput();
}

}  // namespace pc::console

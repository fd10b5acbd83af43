// The console services: a window on the screen, text output at the cursor with
// wrap and scroll in a current attribute, and keyboard input.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace pc::console {

struct Rect {
  int left, top, right, bottom;  // whole-screen, 1-based, inclusive
};

// Sets the console window; an impossible rectangle is ignored. The cursor
// moves to the window's top-left cell.
void SetWindow(int left, int top, int right, int bottom);
Rect Window();

// Fills the window with blanks in the current attribute; cursor to its top-left.
void Clear();
// Window-relative; a position outside the window is ignored.
void GoTo(int column, int row);
int WhereX();  // window-relative cursor column
int WhereY();  // window-relative cursor row

// Writes at the cursor in the current attribute: 7 beeps, 8 moves left (not past
// the window's left edge), 13 to the left edge, 10 one row down; past the right
// edge to the next row, past the bottom row the window scrolls up. The cursor
// moves on at once, so writing the bottom-right cell scrolls.
void Write(std::string_view text);
void WriteLine(std::string_view text = {});  // text, then CR LF

std::uint8_t TextAttr();
void SetTextAttr(std::uint8_t attribute);

// Cells go through video memory directly or through the BIOS calls.
void SetDirectOutput(bool on);
bool DirectOutput();
void SetSnowChecking(bool on);
bool SnowChecking();

void Beep();

// Keyboard. A key is waiting (also true once the input has ended, so that no
// poll loop spins for ever). With nothing buffered it draws and waits a few
// milliseconds for the host, so a poll loop does not keep a core busy.
// Scroll Lock events before the next keystroke are applied on the way.
bool KeyPressed();
// Waits for a key: a character code, or 0 and then the scan code on the next
// read (handing out the 0 of the Ins key flips the insert state). Once the
// key input has ended every read returns at_end at once.
std::uint8_t ReadKey(std::uint8_t at_end = 27);
bool InputEnded();

// Reads a line of at most 255 characters with echo (Backspace edits, extended
// keys are ignored, a character beyond the limit beeps), ended by Enter; the
// line end is echoed. At the end of the key input it gives at_end and writes
// nothing more: a partly typed line stays on the screen as it was.
std::string ReadLine(std::string_view at_end = {});

// Ctrl-Break checking (DOS function 33h).
void SetBreakChecking(bool on);
bool BreakChecking();

// Makes sure all output so far is shown.
void Flush();

// Back to the start state (window = whole screen, attribute 0x07, cursor top-left);
// used at boot and by tests.
void Reset();

}  // namespace pc::console

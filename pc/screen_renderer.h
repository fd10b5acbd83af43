// Video memory onto a terminal: the escape sequences that turn what the
// terminal shows into what video memory holds, by difference, and the plain
// text of a screen for runs whose output is not a terminal. A terminal with
// fewer rows than the screen shows row 1 always and, below it, the part of
// the other rows that holds the cursor.
#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "pc/video_memory.h"

namespace pc {

// What the screen shows at one moment.
struct ScreenImage {
  int rows = 25;
  std::array<std::uint8_t, kMaxRows * kBytesPerRow> cells{};
  int cursor_row = 0;  // 0-based, as the BIOS keeps them
  int cursor_column = 0;
  std::uint16_t cursor_shape = 0x0607;
  bool monochrome = false;  // video mode 7: attributes as intensity, underline, reverse

  // Video memory, the BIOS cursor and the video mode as they stand now.
  static ScreenImage Capture();
  void Put(int column, int row, std::uint8_t character, std::uint8_t attribute);  // 1-based
};

// How the terminal cursor shows the BIOS cursor shape.
enum class CursorStyle { kHidden, kBlock, kUnderline };
CursorStyle CursorStyleOf(std::uint16_t shape);

// The SGR sequence for a PC attribute.
std::string AttributeSequence(std::uint8_t attribute, bool monochrome);

class ScreenRenderer {
 public:
  // Forget what the terminal shows: the next Render clears it and draws all.
  void Invalidate() { drawn_ = false; }
  // The terminal's size: columns beyond it are not drawn (a terminal clamps
  // or wraps them onto others), and a cursor beyond them is hidden.
  void SetTerminalSize(int columns, int rows);
  // The bytes that bring the terminal from the last image to this one.
  std::string Render(const ScreenImage& next);
  // The screen row (0-based) the terminal's second row shows: 1 unless the
  // terminal is lower than the screen and the cursor is further down.
  int ViewTop() const { return view_top_; }
  // After the last image: the bytes that put the terminal's cursor at column 1
  // of the first row below all text shown, or of the empty row the cursor is
  // at the start of below it, and blank the rows from there down (in the SGR
  // of the moment). Below the terminal's last row it scrolls instead.
  std::string ParkSequence() const;

 private:
  void FollowCursor(const ScreenImage& next);
  int ScreenRowOf(int terminal_row, int view_top) const;
  int TerminalRowOf(int screen_row) const;  // -1 when not shown
  void MoveTo(std::string& out, int row, int column);
  // The cell of the screen row, drawn on the terminal's row.
  void DrawCell(std::string& out, const ScreenImage& image, int screen_row, int column, int row);

  bool drawn_ = false;
  int terminal_columns_ = kColumns;
  int terminal_rows_ = kMaxRows;
  ScreenImage shown_;
  int attribute_ = -1;  // the terminal's current SGR as a PC attribute, -1 unknown
  int row_ = -1;        // where the terminal cursor stands, 0-based; -1 unknown
  int column_ = -1;
  int style_ = -1;    // the DECSCUSR style last sent (block or underline), -1 unknown
  int visible_ = -1;  // whether the terminal cursor shows, -1 unknown
  int view_top_ = 1;
};

// Gives the terminal back its own modes: SGR reset, cursor style reset, cursor
// shown; the park sequence goes between the reset and the cursor shown, so a
// scrolled-in row takes the terminal's own colours.
std::string TerminalRestoreSequence(const std::string& park = {});

// The screen as UTF-8 text: one line per row, trailing blanks removed.
std::string PlainText(const ScreenImage& image);

}  // namespace pc

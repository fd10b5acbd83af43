// Video memory onto a terminal: the escape sequences that turn what the
// terminal shows into what video memory holds, by difference, and the plain
// text of a screen for runs whose output is not a terminal.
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
  // The terminal's size: cells beyond it are not drawn (a terminal clamps or
  // wraps them onto others), and a cursor beyond it is hidden.
  void SetTerminalSize(int columns, int rows);
  // The bytes that bring the terminal from the last image to this one.
  std::string Render(const ScreenImage& next);

 private:
  void MoveTo(std::string& out, int row, int column);
  void DrawCell(std::string& out, const ScreenImage& image, int row, int column);

  bool drawn_ = false;
  int terminal_columns_ = kColumns;
  int terminal_rows_ = kMaxRows;
  ScreenImage shown_;
  int attribute_ = -1;  // the terminal's current SGR as a PC attribute, -1 unknown
  int row_ = -1;        // where the terminal cursor stands, 0-based; -1 unknown
  int column_ = -1;
  int style_ = -1;    // the DECSCUSR style last sent (block or underline), -1 unknown
  int visible_ = -1;  // whether the terminal cursor shows, -1 unknown
};

// Gives the terminal back its own modes: SGR reset, cursor style reset, cursor shown.
std::string TerminalRestoreSequence();

// The screen as UTF-8 text: one line per row, trailing blanks removed.
std::string PlainText(const ScreenImage& image);

}  // namespace pc

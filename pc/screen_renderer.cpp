#include "pc/screen_renderer.h"

#include <algorithm>
#include <cstring>

#include "pc/code_page_865.h"
#include "pc/video_bios.h"

namespace pc {
namespace {

// PC colour order (blue, green, cyan, red, ...) -> ANSI order (red, green, yellow, blue, ...).
constexpr int kAnsiColour[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// Rewriting a few unchanged cells costs less than a cursor move.
constexpr int kMaxGapRewrite = 4;

std::size_t Offset(int row, int column) {
  return (static_cast<std::size_t>(row) * kColumns + static_cast<std::size_t>(column)) * 2;
}

void AppendNumber(std::string& out, int n) { out += std::to_string(n); }

}  // namespace

ScreenImage ScreenImage::Capture() {
  ScreenImage image;
  const VideoMemory& video = Video();
  image.rows = std::clamp(video.Rows(), 1, kMaxRows);
  std::memcpy(image.cells.data(), video.Data(), std::min(video.Size(), image.cells.size()));
  image.cursor_row = bios::CursorRow();
  image.cursor_column = bios::CursorColumn();
  image.cursor_shape = bios::CursorShape();
  image.monochrome = bios::CurrentMode() == 7;
  return image;
}

void ScreenImage::Put(int column, int row, std::uint8_t character, std::uint8_t attribute) {
  if (column < 1 || column > kColumns || row < 1 || row > rows) return;
  const std::size_t at = Offset(row - 1, column - 1);
  cells[at] = character;
  cells[at + 1] = attribute;
}

CursorStyle CursorStyleOf(std::uint16_t shape) {
  const int start = (shape >> 8) & 0x1F;
  const int end = shape & 0x1F;
  if (shape & 0x2000) return CursorStyle::kHidden;
  return end - start >= 3 ? CursorStyle::kBlock : CursorStyle::kUnderline;
}

std::string AttributeSequence(std::uint8_t attribute, bool monochrome) {
  std::string out = "\x1b[0";
  const int fg = attribute & 0x0F;
  const int bg = (attribute >> 4) & 0x07;
  if (monochrome) {
    // The monochrome adapter knows intensity, underline (foreground 1),
    // reverse (background 7 on black) and blink.
    if (attribute & 0x08) out += ";1";
    if ((fg & 7) == 1 && bg == 0) out += ";4";
    if (attribute & 0x80) out += ";5";
    if (bg == 7 && (fg & 7) == 0) out += ";7";
    if ((fg & 7) == 0 && bg == 0) out += ";8";
  } else {
    out += ';';
    AppendNumber(out, (fg < 8 ? 30 : 90) + kAnsiColour[fg & 7]);
    out += ';';
    AppendNumber(out, 40 + kAnsiColour[bg]);
    if (attribute & 0x80) out += ";5";
  }
  out += 'm';
  return out;
}

void ScreenRenderer::MoveTo(std::string& out, int row, int column) {
  if (row == row_ && column == column_) return;
  out += "\x1b[";
  AppendNumber(out, row + 1);
  if (column > 0) {
    out += ';';
    AppendNumber(out, column + 1);
  }
  out += 'H';
  row_ = row;
  column_ = column;
}

void ScreenRenderer::DrawCell(std::string& out, const ScreenImage& image, int screen_row, int column, int row) {
  const std::size_t at = Offset(screen_row, column);
  const std::uint8_t character = image.cells[at];
  const std::uint8_t attribute = image.cells[at + 1];
  MoveTo(out, row, column);
  if (attribute != attribute_) {
    out += AttributeSequence(attribute, image.monochrome);
    attribute_ = attribute;
  }
  AppendUtf8(out, GlyphOf(character));
  // After the last column the terminal waits to wrap; never rely on where it is.
  column_ = column + 1 < terminal_columns_ ? column + 1 : -1;
  if (column_ < 0) row_ = -1;
}

void ScreenRenderer::SetTerminalSize(int columns, int rows) {
  terminal_columns_ = std::clamp(columns, 1, kColumns);
  terminal_rows_ = std::clamp(rows, 1, kMaxRows);
  drawn_ = false;
}

int ScreenRenderer::ScreenRowOf(int terminal_row, int view_top) const {
  return terminal_row == 0 ? 0 : view_top + terminal_row - 1;
}

int ScreenRenderer::TerminalRowOf(int screen_row) const {
  if (screen_row == 0) return 0;
  const int row = screen_row - view_top_ + 1;
  return row >= 1 && row < std::min(shown_.rows, terminal_rows_) ? row : -1;
}

// Row 1 (a title, a mode indicator) stays; the rest shows the top part while
// the cursor is in it and otherwise scrolls by as few rows as reach it.
void ScreenRenderer::FollowCursor(const ScreenImage& next) {
  const int span = terminal_rows_ - 1;
  if (terminal_rows_ >= next.rows || span < 1) {
    view_top_ = 1;
    return;
  }
  const int cursor = next.cursor_row;
  if (cursor >= 1 && cursor < next.rows) {
    if (cursor <= span) view_top_ = 1;
    else if (cursor >= view_top_ + span) view_top_ = cursor - span + 1;
    else if (cursor < view_top_) view_top_ = cursor;
  }
  view_top_ = std::clamp(view_top_, 1, next.rows - span);
}

std::string ScreenRenderer::Render(const ScreenImage& next) {
  std::string out;
  const bool full = !drawn_ || next.rows != shown_.rows || next.monochrome != shown_.monochrome;
  if (full) {
    out += "\x1b[0m\x1b[H\x1b[2J";
    attribute_ = -1;
    row_ = 0;
    column_ = 0;
    style_ = -1;
    visible_ = -1;
  }
  const int rows = std::min(next.rows, terminal_rows_);
  const int columns = terminal_columns_;
  const int old_top = view_top_;
  FollowCursor(next);
  for (int row = 0; row < rows; ++row) {
    const int screen_row = ScreenRowOf(row, view_top_);
    const int shown_row = ScreenRowOf(row, old_top);
    for (int column = 0; column < columns; ++column) {
      if (!full && std::memcmp(&next.cells[Offset(screen_row, column)], &shown_.cells[Offset(shown_row, column)], 2) == 0)
        continue;
      if (visible_ != 0) {
        // Hidden while drawing, so it does not run across the screen.
        out += "\x1b[?25l";
        visible_ = 0;
      }
      // Bridge a short run of unchanged cells rather than moving the cursor.
      if (row == row_ && column_ >= 0 && column > column_ && column - column_ <= kMaxGapRewrite) {
        for (int c = column_; c < column; ++c) DrawCell(out, next, screen_row, c, row);
      }
      DrawCell(out, next, screen_row, column, row);
    }
  }
  shown_ = next;
  drawn_ = true;

  // A cursor parked off the screen is the PC's other way of hiding it.
  const int cursor_row = next.cursor_row < next.rows ? TerminalRowOf(next.cursor_row) : -1;
  const bool on_screen = cursor_row >= 0 && next.cursor_column < columns;
  const CursorStyle style = on_screen ? CursorStyleOf(next.cursor_shape) : CursorStyle::kHidden;
  if (on_screen) MoveTo(out, cursor_row, next.cursor_column);
  if (style == CursorStyle::kHidden) {
    if (visible_ != 0) out += "\x1b[?25l";
    visible_ = 0;
  } else {
    if (style_ != static_cast<int>(style)) out += style == CursorStyle::kBlock ? "\x1b[2 q" : "\x1b[4 q";
    if (visible_ != 1) out += "\x1b[?25h";
    style_ = static_cast<int>(style);
    visible_ = 1;
  }
  return out;
}

namespace {

// A row holds something when a cell shows a glyph: a screen cleared in a
// colour holds nothing in its blank rows.
bool RowHolds(const ScreenImage& image, int row) {
  for (int column = 0; column < kColumns; ++column) {
    const std::size_t at = Offset(row, column);
    const char32_t glyph = GlyphOf(image.cells[at]);
    if (glyph != U' ' && glyph != U'\u00A0') return true;
  }
  return false;
}

}  // namespace

std::string ScreenRenderer::ParkSequence() const {
  if (!drawn_) return {};
  const int rows = std::min(shown_.rows, terminal_rows_);
  int target = 0;
  for (int row = 0; row < rows; ++row)
    if (RowHolds(shown_, ScreenRowOf(row, view_top_))) target = row + 1;
  // A program that left its cursor at the start of an empty row below all it
  // wrote has chosen that row itself.
  if (shown_.cursor_column == 0 && shown_.cursor_row < shown_.rows) {
    const int cursor_row = TerminalRowOf(shown_.cursor_row);
    if (cursor_row >= target) target = cursor_row;
  }
  std::string out = "\x1b[";
  if (target < terminal_rows_) {
    AppendNumber(out, target + 1);
    // The rows from there down hold no text, only perhaps a colour that the
    // shell's lines would otherwise stand on.
    out += "H\x1b[J";
  } else {
    AppendNumber(out, terminal_rows_);
    out += "H\r\n";
  }
  return out;
}

std::string TerminalRestoreSequence(const std::string& park) { return "\x1b[0m" + park + "\x1b[0 q\x1b[?25h"; }

std::string PlainText(const ScreenImage& image) {
  std::string out;
  for (int row = 0; row < image.rows; ++row) {
    std::string line;
    std::size_t kept = 0;
    for (int column = 0; column < kColumns; ++column) {
      const char32_t glyph = GlyphOf(image.cells[Offset(row, column)]);
      AppendUtf8(line, glyph);
      if (glyph != U' ') kept = line.size();
    }
    line.resize(kept);
    out += line;
    out += '\n';
  }
  return out;
}

}  // namespace pc

// Cells go straight into video memory or one at a time through the video BIOS.
// With snow checking each single access waits for the retrace first.
#include "screen/cell_output.h"

#include <cstddef>
#include <string>

#include "pc/console.h"
#include "pc/video_bios.h"
#include "pc/video_memory.h"
#include "screen/text_utils.h"

namespace screen {
namespace {

constexpr std::uint8_t kVerticalRetrace = 0x08;
constexpr std::uint8_t kDisplayDisabled = 0x01;

// On the PC interrupts were off from here to the end of the one cell access;
// nothing here can interrupt us, so only the waiting is left.
void WaitForRetrace() {
  if (!pc::console::SnowChecking()) return;
  // A vertical retrace that begins while we wait out a horizontal one ends the wait.
  for (;;) {
    const std::uint8_t status = pc::bios::ReadStatusPort();
    if ((status & kVerticalRetrace) != 0) return;
    if ((status & kDisplayDisabled) == 0) break;
  }
  while ((pc::bios::ReadStatusPort() & kDisplayDisabled) == 0) {
  }
}

// Byte offset of a whole-screen cell; negative for a cell above the screen.
long CellOffset(int column, int row) {
  return ((static_cast<long>(row) - 1) * pc::kColumns + (column - 1)) * 2;
}

void SetBiosCursor(int column, int row) {
  pc::bios::SetCursorPosition(static_cast<std::uint8_t>(row - 1), static_cast<std::uint8_t>(column - 1));
}

bool OnScreen(int column, int row) {
  return column >= 1 && column <= pc::kColumns && row >= 1 && row <= pc::Video().Rows();
}

// The BIOS writes and reads only at its cursor, which is the console's cursor
// too. Put back, console text written after the cells lands where it would
// with direct output.
class KeptCursor {
 public:
  KeptCursor() : row_(pc::bios::CursorRow()), column_(pc::bios::CursorColumn()) {}
  ~KeptCursor() { pc::bios::SetCursorPosition(row_, column_); }
  KeptCursor(const KeptCursor&) = delete;
  KeptCursor& operator=(const KeptCursor&) = delete;

 private:
  std::uint8_t row_;
  std::uint8_t column_;
};

}  // namespace

void PutCells(int column, int row, std::string_view text, std::uint8_t attribute) {
  if (text.empty()) return;
  if (pc::console::DirectOutput()) {
    long offset = CellOffset(column, row);
    for (char c : text) {
      WaitForRetrace();
      if (offset >= 0) pc::Video().StoreCell(static_cast<std::size_t>(offset), static_cast<std::uint8_t>(c), attribute);
      offset += 2;
    }
    return;
  }
  const KeptCursor kept;
  for (char c : text) {
    if (OnScreen(column, row)) {
      SetBiosCursor(column, row);
      pc::bios::WriteCharAttr(static_cast<std::uint8_t>(c), attribute, 1);
    }
    if (++column > pc::kColumns) {
      column = 1;
      ++row;
    }
  }
}

void WriteText(int column, int row, std::string_view text) {
  const pc::console::Rect window = pc::console::Window();
  PutCells(column + window.left - 1, row + window.top - 1, text, pc::console::TextAttr());
}

void WriteTextAttr(int column, int row, std::string_view text, std::uint8_t attribute) {
  pc::console::GoTo(column, row);
  const std::uint8_t saved = pc::console::TextAttr();
  pc::console::SetTextAttr(attribute);
  pc::console::Write(text);
  pc::console::SetTextAttr(saved);
}

void WritePadded(int column, int row, std::string_view text, int width) {
  if (width < 1) width = 0;
  if (width > pc::kColumns) width = pc::kColumns;
  std::string shown(text.substr(0, static_cast<std::size_t>(width)));
  shown += FillString(' ', width - static_cast<int>(shown.size()));
  WriteText(column, row, shown);
}

void SaveRegion(int column, int row, int width, int height, std::uint8_t* destination) {
  if (width < 1 || height < 1 || destination == nullptr) return;
  std::uint8_t* out = destination;
  const bool direct = pc::console::DirectOutput();
  const KeptCursor kept;
  for (int r = row; r < row + height; ++r) {
    for (int c = column; c < column + width; ++c) {
      if (direct) {
        WaitForRetrace();
        const long offset = CellOffset(c, r);
        const bool inside = offset >= 0;
        *out++ = inside ? pc::Video().LoadByte(static_cast<std::size_t>(offset)) : 0;
        *out++ = inside ? pc::Video().LoadByte(static_cast<std::size_t>(offset) + 1) : 0;
      } else {
        std::uint16_t cell = 0;
        if (OnScreen(c, r)) {
          SetBiosCursor(c, r);
          cell = pc::bios::ReadCharAttr();
        }
        *out++ = static_cast<std::uint8_t>(cell & 0xFF);
        *out++ = static_cast<std::uint8_t>(cell >> 8);
      }
    }
  }
}

void RestoreRegion(int column, int row, int width, int height, const std::uint8_t* source) {
  if (width < 1 || height < 1 || source == nullptr) return;
  const std::uint8_t* in = source;
  const bool direct = pc::console::DirectOutput();
  const KeptCursor kept;
  for (int r = row; r < row + height; ++r) {
    for (int c = column; c < column + width; ++c) {
      const std::uint8_t character = *in++;
      const std::uint8_t attribute = *in++;
      if (direct) {
        WaitForRetrace();
        const long offset = CellOffset(c, r);
        if (offset >= 0) pc::Video().StoreCell(static_cast<std::size_t>(offset), character, attribute);
      } else if (OnScreen(c, r)) {
        SetBiosCursor(c, r);
        pc::bios::WriteCharAttr(character, attribute, 1);
      }
    }
  }
}

}  // namespace screen

#include "pc/video_memory.h"

#include <algorithm>
#include <cstring>

namespace pc {

VideoMemory::VideoMemory() { Fill(0x20, 0x07); }

void VideoMemory::SetRows(int rows) {
  rows_ = std::clamp(rows, 1, kMaxRows);
  Fill(0x20, 0x07);
}

// Character before attribute, as a cell holds them.
// NOLINTNEXTLINE(bugprone-easily-swappable-parameters)
void VideoMemory::StoreCell(std::size_t offset, std::uint8_t character, std::uint8_t attribute) {
  // On the PC a store past the last row fell into spare video memory; here it
  // is cut at the last cell so nothing outside the buffer is ever touched.
  const std::size_t size = Size();
  if (offset >= size) return;
  cells_[offset] = character;
  if (offset + 1 < size) cells_[offset + 1] = attribute;
  ++changes_;
}

std::uint8_t VideoMemory::LoadByte(std::size_t offset) const {
  return offset < Size() ? cells_[offset] : 0;
}

void VideoMemory::Put(int column, int row, std::uint8_t character, std::uint8_t attribute) {
  if (column < 1 || column > kColumns || row < 1 || row > rows_) return;
  StoreCell((static_cast<std::size_t>(row - 1) * kColumns + static_cast<std::size_t>(column - 1)) * 2,
            character, attribute);
}

void VideoMemory::PutRun(int column, int row, const std::uint8_t* characters, std::size_t count,
                         std::uint8_t attribute) {
  if (row < 1 || row > rows_ || count == 0) return;
  // Cells left of the screen are cut first, the ones past its right edge
  // then: the rest lie in the row.
  std::size_t skip = 0;
  if (column < 1) {
    skip = static_cast<std::size_t>(1 - static_cast<long long>(column));
    if (skip >= count) return;
    column = 1;
  }
  if (column > kColumns) return;
  const std::size_t room = static_cast<std::size_t>(kColumns) - static_cast<std::size_t>(column) + 1;
  const std::size_t n = std::min(count - skip, room);
  std::uint8_t* cell = cells_ + (static_cast<std::size_t>(row - 1) * kColumns + static_cast<std::size_t>(column - 1)) * 2;
  for (std::size_t i = 0; i < n; ++i) {
    cell[2 * i] = characters[skip + i];
    cell[2 * i + 1] = attribute;
  }
  ++changes_;
}

std::uint8_t VideoMemory::Character(int column, int row) const {
  if (column < 1 || column > kColumns || row < 1 || row > rows_) return 0;
  return cells_[(static_cast<std::size_t>(row - 1) * kColumns + static_cast<std::size_t>(column - 1)) * 2];
}

std::uint8_t VideoMemory::Attribute(int column, int row) const {
  if (column < 1 || column > kColumns || row < 1 || row > rows_) return 0;
  return cells_[(static_cast<std::size_t>(row - 1) * kColumns + static_cast<std::size_t>(column - 1)) * 2 + 1];
}

// Character before attribute, as a cell holds them.
// NOLINTNEXTLINE(bugprone-easily-swappable-parameters)
void VideoMemory::Fill(std::uint8_t character, std::uint8_t attribute) {
  // The whole buffer, not only the visible rows, so that growing the row
  // count never shows stale cells.
  for (std::size_t i = 0; i < sizeof cells_; i += 2) {
    cells_[i] = character;
    cells_[i + 1] = attribute;
  }
  ++changes_;
}

VideoMemory& Video() {
  static VideoMemory memory;
  return memory;
}

}  // namespace pc

// Text-mode video memory: rows x 80 cells of character byte and attribute byte,
// the one source of truth for what the screen shows.
#pragma once
#include <cstddef>
#include <cstdint>

namespace pc {

constexpr int kColumns = 80;
constexpr int kMaxRows = 50;
constexpr std::size_t kBytesPerRow = std::size_t{kColumns} * 2;

class VideoMemory {
 public:
  VideoMemory();
  // Changes the number of rows (25, 43 or 50) and blanks every cell (0x20, 0x07).
  void SetRows(int rows);
  int Rows() const { return rows_; }
  std::size_t Size() const { return static_cast<std::size_t>(rows_) * kBytesPerRow; }

  // Byte-offset access as the PC laid it out: cell (c, r) is at ((r-1)*80 + (c-1))*2,
  // character first. Writes past the last cell are cut; reads past it give 0.
  void StoreCell(std::size_t offset, std::uint8_t character, std::uint8_t attribute);
  std::uint8_t LoadByte(std::size_t offset) const;

  // 1-based cell access; a cell outside the screen is ignored / reads as 0.
  void Put(int column, int row, std::uint8_t character, std::uint8_t attribute);
  std::uint8_t Character(int column, int row) const;
  std::uint8_t Attribute(int column, int row) const;
  // count characters from (column, row) on along the row, in one attribute:
  // the same cells as a Put for each, the ones outside the screen left out.
  void PutRun(int column, int row, const std::uint8_t* characters, std::size_t count, std::uint8_t attribute);

  // Blanks every cell with the given attribute.
  void Fill(std::uint8_t character, std::uint8_t attribute);

  // Raised on every change, so a renderer can tell whether to draw.
  std::uint64_t ChangeCount() const { return changes_; }
  const std::uint8_t* Data() const { return cells_; }

 private:
  std::uint8_t cells_[kMaxRows * kBytesPerRow];
  int rows_ = 25;
  std::uint64_t changes_ = 0;
};

// The machine's video memory.
VideoMemory& Video();

}  // namespace pc

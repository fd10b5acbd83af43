/*
 * Exercises the text-mode cell buffer by writing through one access path and reading back through
 * another, so byte offsets and 1-based positions have to agree. Each test builds its own buffer,
 * which starts with 25 blank rows, so no state passes between tests. A position outside the screen
 * reads as 0 while a blank cell reads as 0x20, and the checks rely on that difference.
 */
#include "pc/video_memory.h"

#include <gtest/gtest.h>

namespace pc {
namespace {

TEST(VideoMemory, CellsAreLaidOutAsOnThePc) {
  VideoMemory video;
  video.Put(3, 2, 'A', 0x1E);
  // Column 3 of row 2 gives (80 + 2) * 2 = 164 for the character, with its attribute at 165.
  const std::size_t offset = std::size_t{(2 - 1) * 80 + (3 - 1)} * 2;
  EXPECT_EQ(video.LoadByte(offset), 'A');
  EXPECT_EQ(video.LoadByte(offset + 1), 0x1E);
  EXPECT_EQ(video.Data()[offset], 'A');
  video.StoreCell(kBytesPerRow * 3, 'Z', 0x70);  // column 1 of row 4
  EXPECT_EQ(video.Character(1, 4), 'Z');
  EXPECT_EQ(video.Attribute(1, 4), 0x70);
}

TEST(VideoMemory, StartsBlankAndSetRowsBlanks) {
  VideoMemory video;
  EXPECT_EQ(video.Rows(), 25);
  EXPECT_EQ(video.Character(80, 25), 0x20);
  EXPECT_EQ(video.Attribute(80, 25), 0x07);
  video.Put(10, 10, 'X', 0x4F);
  video.SetRows(50);
  EXPECT_EQ(video.Rows(), 50);
  EXPECT_EQ(video.Size(), 50 * kBytesPerRow);
  EXPECT_EQ(video.Character(10, 10), 0x20);
  EXPECT_EQ(video.Attribute(10, 10), 0x07);
  EXPECT_EQ(video.Character(80, 50), 0x20);
}

TEST(VideoMemory, AccessOutsideTheScreenIsCut) {
  VideoMemory video;
  const std::uint64_t before = video.ChangeCount();
  struct Cell {
    int column, row;
  };
  // Column 81 of row 1 needs its own check: its offset would be 160, inside the buffer, and the
  // store would hit column 1 of row 2.
  for (const Cell c : {Cell{0, 1}, Cell{81, 1}, Cell{1, 0}, Cell{1, 26}, Cell{-5, -5}, Cell{1000, 1000}}) {
    video.Put(c.column, c.row, 'X', 0x70);
    EXPECT_EQ(video.Character(c.column, c.row), 0) << c.column << "," << c.row;
    EXPECT_EQ(video.Attribute(c.column, c.row), 0) << c.column << "," << c.row;
  }
  video.StoreCell(video.Size(), 'X', 0x70);
  // Adding 1 to the largest offset wraps to 0, so the store must be refused before the attribute's
  // place is worked out.
  video.StoreCell(static_cast<std::size_t>(-1), 'X', 0x70);
  EXPECT_EQ(video.ChangeCount(), before);
  EXPECT_EQ(video.LoadByte(video.Size()), 0);
  // A store at the last byte puts its character there and cuts the attribute.
  video.StoreCell(video.Size() - 1, 'Q', 0x70);
  // Size() is 4000 here, so the Q lands at 3999, the attribute half of cell (80, 25); the
  // character at 3998 stays blank.
  EXPECT_EQ(video.LoadByte(video.Size() - 1), 'Q');
  EXPECT_EQ(video.Character(80, 25), 0x20);
}

TEST(VideoMemory, CellsBeyondTheRowsAreOutsideAfterShrinking) {
  VideoMemory video;
  video.SetRows(50);
  video.Put(1, 50, 'X', 0x07);
  video.SetRows(25);
  EXPECT_EQ(video.Character(1, 50), 0);
  video.Put(1, 26, 'Y', 0x07);
  video.SetRows(43);
  EXPECT_EQ(video.Character(1, 26), 0x20);
}

TEST(VideoMemory, FillAndChangeCount) {
  VideoMemory video;
  std::uint64_t count = video.ChangeCount();
  video.Fill(0xB0, 0x1A);
  EXPECT_GT(video.ChangeCount(), count);
  EXPECT_EQ(video.Character(40, 12), 0xB0);
  EXPECT_EQ(video.Attribute(40, 12), 0x1A);
  count = video.ChangeCount();
  video.Put(1, 1, 'a', 0x07);
  EXPECT_GT(video.ChangeCount(), count);
}

TEST(VideoMemory, RunsOfCellsOutsideTheScreenAreCut) {
  VideoMemory video;
  const std::uint8_t text[] = {'a', 'b', 'c', 'd'};
  // Column -1 skips 1 - (-1) = 2 characters, which puts c in column 1.
  video.PutRun(-1, 1, text, 4, 0x1E);   // a and b fall left of the screen
  video.PutRun(79, 2, text, 4, 0x1E);   // c and d past its right edge
  video.PutRun(1, 26, text, 4, 0x1E);   // below it
  video.PutRun(1, 0, text, 4, 0x1E);    // above it
  video.PutRun(81, 3, text, 4, 0x1E);
  EXPECT_EQ(video.Character(1, 1), 'c');
  EXPECT_EQ(video.Character(2, 1), 'd');
  EXPECT_EQ(video.Attribute(2, 1), 0x1E);
  EXPECT_EQ(video.Character(3, 1), ' ');
  EXPECT_EQ(video.Character(79, 2), 'a');
  EXPECT_EQ(video.Character(80, 2), 'b');
  // Still blank because a run ends at the right edge, unlike WriteText, which goes on in the next
  // row.
  EXPECT_EQ(video.Character(1, 3), ' ');
  EXPECT_EQ(video.Character(1, 25), ' ');
}

}  // namespace
}  // namespace pc

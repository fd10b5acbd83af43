/*
 * Checks the renderer in two ways: by comparing its output with exact escape sequences, and by
 * replaying that output on a small terminal model whose cells are then compared with the screen
 * image. Images made by Blank are changed with Put and handed to Render. A renderer remembers what
 * its terminal shows, so the first Render is a full draw and later ones carry only differences;
 * tests of differences therefore render once before they compare. For the same reason a model has
 * to receive a renderer's output in order, or start fresh at a full draw.
 */
#include "pc/screen_renderer.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "pc/code_page_865.h"
#include "pc/testing/fake_host.h"
#include "pc/video_bios.h"

namespace pc {
namespace {

// Writes an attribute into each cell as well, since the zeroed cells of a new image would be
// character 0 in attribute 0x00, not blanks in 0x07.
ScreenImage Blank(int rows = 25) {
  ScreenImage image;
  image.rows = rows;
  for (int r = 1; r <= rows; ++r)
    for (int c = 1; c <= kColumns; ++c) image.Put(c, r, ' ', 0x07);
  return image;
}

// Just enough of a terminal to replay what the renderer sends: cursor
// addressing, SGR, clear, cursor style and visibility, UTF-8 text.
class MiniTerminal {
 public:
  // The colour is kept as the text of the last SGR sequence, so two cells match only when that
  // text is identical, not merely when they would look alike.
  struct Cell {
    char32_t glyph = U' ';
    std::string sgr = "\x1b[0m";
  };
  explicit MiniTerminal(int rows) : rows_(rows), cells_(static_cast<std::size_t>(rows) * kColumns) {}

  // A failed ASSERT here or in Sequence leaves only that function, marks the test as failed and
  // lets the caller go on.
  void Apply(const std::string& bytes) {
    std::size_t i = 0;
    while (i < bytes.size()) {
      const auto b = static_cast<unsigned char>(bytes[i]);
      if (b == 0x1B) {
        ASSERT_LT(i + 1, bytes.size());
        ASSERT_EQ(bytes[i + 1], '[');
        // Parameters run up to the first byte from 0x40 to 0x7E, which names the command: in
        // ESC[3;5H the parameters are "3;5" and the command is H.
        std::size_t j = i + 2;
        while (j < bytes.size() && !(bytes[j] >= 0x40 && bytes[j] <= 0x7E)) ++j;
        ASSERT_LT(j, bytes.size()) << "unfinished sequence";
        Sequence(bytes.substr(i, j - i + 1), bytes.substr(i + 2, j - i - 2), bytes[j]);
        i = j + 1;
      } else {
        ASSERT_GE(b, 0x20) << "control byte " << int(b) << " sent raw";
        // The lead byte gives the top bits and the count of bytes to follow, each of which adds
        // six bits. For E2 95 94: 2, then 0x95, then 0x2554.
        char32_t cp = b;
        int extra = 0;
        if (b >= 0xF0) cp = b & 0x07, extra = 3;
        else if (b >= 0xE0) cp = b & 0x0F, extra = 2;
        else if (b >= 0xC0) cp = b & 0x1F, extra = 1;
        for (int k = 0; k < extra; ++k) cp = (cp << 6) | (static_cast<unsigned char>(bytes[i + 1 + k]) & 0x3F);
        i += 1 + extra;
        // The model does not wrap: after a glyph in column 80 column_ is 80, and another glyph
        // without a cursor move in between fails here.
        ASSERT_LT(column_, kColumns) << "text written past the last column";
        ASSERT_LT(row_, rows_);
        Cell& cell = cells_[static_cast<std::size_t>(row_) * kColumns + column_];
        cell.glyph = cp;
        cell.sgr = sgr_;
        ++column_;
      }
    }
  }

  const Cell& At(int row, int column) const { return cells_[static_cast<std::size_t>(row) * kColumns + column]; }
  int Row() const { return row_; }
  int Column() const { return column_; }
  bool Visible() const { return visible_; }
  const std::string& Style() const { return style_; }

 private:
  void Sequence(const std::string& whole, const std::string& params, char final_byte) {
    switch (final_byte) {
      case 'H': {
        int row = 1, column = 1;
        // Missing parameters keep the value 1: "" is the top left corner, "2" is row 2 column 1,
        // and "5;10" sets both.
        if (!params.empty()) std::sscanf(params.c_str(), "%d;%d", &row, &column);
        row_ = row - 1;
        column_ = column - 1;
        break;
      }
      case 'J':
        ASSERT_EQ(params, "2");
        // Clearing fills with the current SGR, as many terminals do. After a reset that is ESC[0m,
        // which differs from the ESC[0;37;40m of attribute 0x07, so in colour a blank cell the
        // renderer failed to draw is still noticed.
        for (Cell& cell : cells_) cell = Cell{U' ', sgr_};
        break;
      // Replacing instead of merging is enough because the renderer's sequences begin with
      // parameter 0, which drops whatever was set before.
      case 'm': sgr_ = whole; break;
      case 'q': style_ = whole; break;
      case 'h': ASSERT_EQ(params, "?25"); visible_ = true; break;
      case 'l': ASSERT_EQ(params, "?25"); visible_ = false; break;
      default: FAIL() << "unexpected sequence " << whole.substr(1);
    }
  }

  int rows_;
  std::vector<Cell> cells_;
  int row_ = 0;
  int column_ = 0;
  std::string sgr_ = "\x1b[0m";
  std::string style_;
  bool visible_ = true;
};

// Compares from the terminal's top row down, so it suits only a terminal at least as high as the
// image; a scrolled view is checked with RowsShown instead.
void ExpectShows(const MiniTerminal& terminal, const ScreenImage& image) {
  for (int r = 0; r < image.rows; ++r)
    for (int c = 0; c < kColumns; ++c) {
      // Two bytes per cell, character first and attribute second: row 1, column 3 (0-based) is at
      // (80 + 3) * 2 = 166, its attribute at 167.
      const std::size_t at = (static_cast<std::size_t>(r) * kColumns + c) * 2;
      const auto& cell = terminal.At(r, c);
      ASSERT_EQ(cell.glyph, GlyphOf(image.cells[at])) << "row " << r << " column " << c;
      ASSERT_EQ(cell.sgr, AttributeSequence(image.cells[at + 1], image.monochrome)) << "row " << r << " column " << c;
    }
}

TEST(ScreenRenderer, FirstDrawClearsTheScreenAndDrawsEveryCell) {
  ScreenImage image = Blank();
  image.Put(1, 1, 0xC9, 0x1E);
  image.Put(80, 25, 'Z', 0x4F);
  ScreenRenderer renderer;
  const std::string out = renderer.Render(image);
  // rfind with position 0 can match only at the very start, so this asks whether the output begins
  // with reset, home and clear. The reset has to precede the clear, which may fill with the
  // current background.
  EXPECT_EQ(out.rfind("\x1b[0m\x1b[H\x1b[2J", 0), 0u);
  MiniTerminal terminal(25);
  terminal.Apply(out);
  ExpectShows(terminal, image);
}

TEST(ScreenRenderer, NothingChangedSendsNothing) {
  ScreenRenderer renderer;
  const ScreenImage image = Blank();
  renderer.Render(image);
  EXPECT_EQ(renderer.Render(image), "");
}

TEST(ScreenRenderer, OneChangedCellIsOneMoveAndOneGlyph) {
  ScreenRenderer renderer;
  ScreenImage image = Blank();
  renderer.Render(image);
  image.Put(5, 3, 'X', 0x07);
  // No SGR is sent, as the full draw left the terminal in 0x07. The cursor is hidden while cells
  // are written, then put back at row 1, column 1, whose column is left out of the sequence.
  EXPECT_EQ(renderer.Render(image), "\x1b[?25l\x1b[3;5HX\x1b[1H\x1b[?25h");
  image.Put(5, 3, 'Y', 0x1E);
  // 0x1E differs from the current colour, so an SGR comes before the glyph: background 1 is blue,
  // 44, and foreground E is bright yellow, 93.
  EXPECT_EQ(renderer.Render(image), "\x1b[?25l\x1b[3;5H\x1b[0;93;44mY\x1b[1H\x1b[?25h");
}

TEST(ScreenRenderer, ShortGapsAreRewrittenLongOnesSkipped) {
  ScreenRenderer renderer;
  ScreenImage image = Blank();
  renderer.Render(image);
  image.Put(10, 2, 'a', 0x07);
  image.Put(13, 2, 'b', 0x07);  // two unchanged cells between: rewritten
  image.Put(40, 2, 'c', 0x07);  // far away: a cursor move
  // Rewriting the two blanks costs 2 bytes, a move to ESC[2;13H would cost 7. From column 14 to 40
  // the gap is 26 cells, and the move is shorter.
  EXPECT_EQ(renderer.Render(image), "\x1b[?25l\x1b[2;10Ha  b\x1b[2;40Hc\x1b[1H\x1b[?25h");
}

TEST(ScreenRenderer, NeverWritesOnFromTheLastColumn) {
  ScreenRenderer renderer;
  ScreenImage image = Blank();
  renderer.Render(image);
  image.Put(80, 1, 'x', 0x07);
  image.Put(1, 2, 'y', 0x07);
  // Row 2, column 1 follows column 80 in memory, but terminals differ on where the cursor stands
  // after the last column, so an explicit move must separate x and y.
  EXPECT_EQ(renderer.Render(image), "\x1b[?25l\x1b[1;80Hx\x1b[2Hy\x1b[1H\x1b[?25h");
}

TEST(ScreenRenderer, CursorPositionAndShapes) {
  ScreenRenderer renderer;
  ScreenImage image = Blank();
  renderer.Render(image);
  image.cursor_row = 4;
  image.cursor_column = 9;
  // With no cell changed the cursor is not hidden and shown again; just the part of its state that
  // differs is sent.
  EXPECT_EQ(renderer.Render(image), "\x1b[5;10H");
  image.cursor_shape = 0x0407;  // insert shape: block
  EXPECT_EQ(renderer.Render(image), "\x1b[2 q");
  image.cursor_shape = 0x2000;  // hidden
  // Hiding sends no style, so the return to 0x0607 below has to send both the underline style and
  // the show sequence. The position did not change and is not repeated.
  EXPECT_EQ(renderer.Render(image), "\x1b[?25l");
  image.cursor_shape = 0x0607;
  EXPECT_EQ(renderer.Render(image), "\x1b[4 q\x1b[?25h");
  // Rows are 0-based, so 25 is one past the last row, 24, of this screen and the cursor cannot be
  // placed.
  image.cursor_row = 25;  // parked below the last row
  EXPECT_EQ(renderer.Render(image), "\x1b[?25l");
}

TEST(ScreenRenderer, CursorStyleOfEveryShapeTheLibraryUses) {
  const struct {
    std::uint16_t shape;
    CursorStyle style;
  } cases[] = {
      {0x0407, CursorStyle::kBlock},     {0x0307, CursorStyle::kBlock},     {0x0010, CursorStyle::kBlock},
      {0x0607, CursorStyle::kUnderline}, {0x0507, CursorStyle::kUnderline}, {0x0B0C, CursorStyle::kUnderline},
      {0x2000, CursorStyle::kHidden},    {0x2607, CursorStyle::kHidden},
  };
  for (const auto& c : cases) EXPECT_EQ(CursorStyleOf(c.shape), c.style) << std::hex << c.shape;
}

TEST(ScreenRenderer, AttributesAsSgr) {
  // In colour the low four bits are the foreground, the next three the background and the top bit
  // is blinking. The PC numbers blue 1 and red 4, SGR the other way round, so 0x9C becomes 91 for
  // bright red, 44 for blue and 5 for blinking. In monochrome 0x01 is underline, 0x70 reverse and
  // 0x00 concealed.
  const struct {
    std::uint8_t attribute;
    bool monochrome;
    const char* sgr;
  } cases[] = {
      {0x07, false, "\x1b[0;37;40m"}, {0x1A, false, "\x1b[0;92;44m"}, {0x1E, false, "\x1b[0;93;44m"},
      {0x7B, false, "\x1b[0;96;47m"}, {0x4E, false, "\x1b[0;93;41m"}, {0x4F, false, "\x1b[0;97;41m"},
      {0x70, false, "\x1b[0;30;47m"}, {0x0F, false, "\x1b[0;97;40m"}, {0x08, false, "\x1b[0;90;40m"},
      {0x35, false, "\x1b[0;35;46m"}, {0x61, false, "\x1b[0;34;43m"}, {0x9C, false, "\x1b[0;91;44;5m"},
      {0x07, true, "\x1b[0m"},        {0x0F, true, "\x1b[0;1m"},        {0x70, true, "\x1b[0;7m"},
      {0x01, true, "\x1b[0;4m"},      {0x09, true, "\x1b[0;1;4m"},      {0x00, true, "\x1b[0;8m"},
      {0x87, true, "\x1b[0;5m"},      {0x78, true, "\x1b[0;1;7m"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(AttributeSequence(c.attribute, c.monochrome), c.sgr) << std::hex << int(c.attribute) << c.monochrome;
}

TEST(ScreenRenderer, ControlBytesShowAsGlyphs) {
  ScreenRenderer renderer;
  ScreenImage image = Blank();
  // Byte b lands in 0-based column b, which is why the checks below find the glyph of 0x11 in
  // column 0x11.
  for (int b = 0; b < 32; ++b) image.Put(b + 1, 1, static_cast<std::uint8_t>(b), 0x07);
  image.Put(33, 1, 127, 0x07);
  MiniTerminal terminal(25);
  terminal.Apply(renderer.Render(image));  // fails on any raw control byte
  ExpectShows(terminal, image);
  EXPECT_EQ(terminal.At(0, 0x11).glyph, char32_t{0x25C4});
  EXPECT_EQ(terminal.At(0, 0x1B).glyph, char32_t{0x2190});
}

TEST(ScreenRenderer, MoreRowsOrInvalidationDrawsEverythingAgain) {
  ScreenRenderer renderer;
  renderer.Render(Blank(25));
  std::string out = renderer.Render(Blank(50));
  EXPECT_EQ(out.rfind("\x1b[0m\x1b[H\x1b[2J", 0), 0u);
  // A fresh model knows nothing of the 25-row draw, so the comparison passes only if this output
  // alone draws all 50 rows.
  MiniTerminal terminal(50);
  terminal.Apply(out);
  ExpectShows(terminal, Blank(50));

  EXPECT_EQ(renderer.Render(Blank(50)), "");
  renderer.Invalidate();
  EXPECT_EQ(renderer.Render(Blank(50)).rfind("\x1b[0m\x1b[H\x1b[2J", 0), 0u);
}

TEST(ScreenRenderer, NothingIsDrawnBeyondANarrowerTerminal) {
  ScreenRenderer renderer;
  // The model stays 80 columns wide and the image too; only the renderer is told of 60.
  renderer.SetTerminalSize(60, 25);
  ScreenImage image = Blank(25);
  image.Put(60, 20, 'a', 0x07);
  image.Put(61, 1, 'b', 0x07);
  image.cursor_column = 70;
  MiniTerminal terminal(25);
  const std::string out = renderer.Render(image);
  terminal.Apply(out);  // fails on any cell written past its 60 columns
  EXPECT_EQ(terminal.At(19, 59).glyph, U'a');
  // No escape sequence the renderer sends contains the letter b, so finding none in the output
  // means column 61 was left out.
  EXPECT_EQ(out.find('b'), std::string::npos);
  EXPECT_FALSE(terminal.Visible());

  // Once it is large enough again, everything is drawn.
  renderer.SetTerminalSize(100, 30);
  // Starting from an empty model proves that the size change led to a full draw, not just to the
  // 20 columns that were hidden before.
  MiniTerminal large(25);
  large.Apply(renderer.Render(image));
  ExpectShows(large, image);
}

// Each row of the screen carries its number, so what the terminal shows says
// which rows it shows.
ScreenImage NumberedRows(int rows) {
  ScreenImage image = Blank(rows);
  for (int r = 1; r <= rows; ++r) {
    const std::string number = std::to_string(r);
    // Row 12 gets '1' in column 1 and '2' in column 2, where RowsShown reads them back.
    for (std::size_t i = 0; i < number.size(); ++i)
      image.Put(static_cast<int>(i) + 1, r, static_cast<std::uint8_t>(number[i]), 0x1E);
  }
  return image;
}

// Reads up to two digits per terminal row and stops at a blank, so "25" gives 2, then 2 * 10 + 5 =
// 25, and a row without a number gives 0.
std::vector<int> RowsShown(const MiniTerminal& terminal, int terminal_rows) {
  std::vector<int> rows;
  for (int t = 0; t < terminal_rows; ++t) {
    int n = 0;
    for (int c = 0; c < 2 && terminal.At(t, c).glyph != U' '; ++c) n = n * 10 + int(terminal.At(t, c).glyph - U'0');
    rows.push_back(n);
  }
  return rows;
}

// The rows expected on the terminal from top to bottom: row 1, then first to last. Span(3, 25) has
// 1 + 23 = 24 entries, one for each row of a 24-row terminal.
std::vector<int> Span(int first, int last) {
  std::vector<int> rows = {1};
  for (int r = first; r <= last; ++r) rows.push_back(r);
  return rows;
}

TEST(ScreenRenderer, ALowerTerminalKeepsRowOneAndFollowsTheCursor) {
  struct Step {
    int cursor_row;  // 1-based
    std::vector<int> shown;
  };
  // 24 terminal rows for a screen of 25: the top part while the cursor is in
  // it, then as few rows further as reach the cursor, and back.
  const Step steps[] = {
      {3, Span(2, 24)},  {24, Span(2, 24)}, {25, Span(3, 25)}, {1, Span(3, 25)},
      {10, Span(2, 24)}, {25, Span(3, 25)}, {2, Span(2, 24)},
  };
  // One renderer and one model serve all steps, because the expected view depends on the one
  // before: a cursor on row 1 leaves rows 3 to 25 in place, while one on row 10 brings back rows 2
  // to 24.
  ScreenRenderer renderer;
  renderer.SetTerminalSize(80, 24);
  MiniTerminal terminal(24);
  ScreenImage image = NumberedRows(25);
  for (const Step& step : steps) {
    SCOPED_TRACE(step.cursor_row);
    image.cursor_row = step.cursor_row - 1;
    image.cursor_column = 7;
    terminal.Apply(renderer.Render(image));
    EXPECT_EQ(RowsShown(terminal, 24), step.shown);
    if (step.cursor_row > 1) {
      // The terminal's cursor row indexes the list of shown rows: with Span(3, 25) and the cursor
      // on row 25 it is 23, and entry 23 is 25.
      EXPECT_EQ(step.shown[static_cast<std::size_t>(terminal.Row())], step.cursor_row);
      EXPECT_EQ(terminal.Column(), 7);
      EXPECT_TRUE(terminal.Visible());
    }
  }
}

TEST(ScreenRenderer, AMuchLowerTerminalScrollsByTheFewestRows) {
  ScreenRenderer renderer;
  renderer.SetTerminalSize(80, 16);
  MiniTerminal terminal(16);
  ScreenImage image = NumberedRows(50);
  // Below row 1 there is room for 15 rows. Going down, the cursor's row becomes the last: 40 - 14
  // = 26. Row 30 is within 26 to 40, so nothing moves; row 20 lies above and becomes the first.
  for (const auto& [cursor, first] : std::vector<std::pair<int, int>>{{16, 2}, {17, 3}, {40, 26}, {30, 26}, {20, 20}, {50, 36}}) {
    image.cursor_row = cursor - 1;
    terminal.Apply(renderer.Render(image));
    EXPECT_EQ(RowsShown(terminal, 16), Span(first, first + 14)) << "cursor on row " << cursor;
    EXPECT_EQ(renderer.ViewTop(), first - 1);
  }
  // A change in a row out of view sends nothing; one in view is drawn.
  image.Put(70, 5, 'x', 0x07);
  EXPECT_EQ(renderer.Render(image), "");
  image.Put(70, 45, 'y', 0x07);
  terminal.Apply(renderer.Render(image));
  // The view starts at row 36 on the terminal's second row, index 1, so row 45 is at index 10.
  EXPECT_EQ(terminal.At(45 - 36 + 1, 69).glyph, U'y');
  // Grown to the screen's height: everything, in place.
  renderer.SetTerminalSize(80, 50);
  MiniTerminal whole(50);
  whole.Apply(renderer.Render(image));
  ExpectShows(whole, image);
}

TEST(ScreenRenderer, TheParkedCursorGoesBelowEverythingShown) {
  struct Case {
    const char* name;
    int terminal_rows;
    int last_row_used;  // 1-based, 0 for an empty screen
    int cursor_row, cursor_column;  // 1-based row, 0-based column
    std::string park;
  };
  // The usual target is the row after the last one with text, 21 + 1 = 22. A cursor further down
  // counts only in column 0, so 12 is taken in the third case but 6 in the fourth. When text
  // reaches the terminal's last row there is none below, and a line feed there scrolls one in.
  const Case cases[] = {
      {"below the last row used", 25, 21, 1, 0, "\x1b[22H\x1b[J"},
      {"the cursor's empty row below it", 25, 21, 22, 0, "\x1b[22H\x1b[J"},
      {"an empty row further down", 30, 5, 12, 0, "\x1b[12H\x1b[J"},
      {"not at its start", 25, 5, 12, 3, "\x1b[6H\x1b[J"},
      {"a cursor above is no choice", 25, 10, 4, 0, "\x1b[11H\x1b[J"},
      {"an empty screen", 25, 0, 1, 0, "\x1b[1H\x1b[J"},
      {"a full screen scrolls", 25, 25, 25, 0, "\x1b[25H\r\n"},
      {"a taller terminal", 30, 25, 25, 0, "\x1b[26H\x1b[J"},
      {"a lower terminal, rows 1 and 3 to 25", 24, 25, 25, 5, "\x1b[24H\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScreenRenderer renderer;
    renderer.SetTerminalSize(80, c.terminal_rows);
    EXPECT_EQ(renderer.ParkSequence(), "");  // nothing drawn yet
    ScreenImage image = Blank(25);
    // One glyph in the middle of the row is enough to make it used; with 0 the screen stays blank.
    if (c.last_row_used > 0) image.Put(40, c.last_row_used, 0xCD, 0x1E);
    image.cursor_row = c.cursor_row - 1;
    image.cursor_column = c.cursor_column;
    renderer.Render(image);
    EXPECT_EQ(renderer.ParkSequence(), c.park);
  }
  // Only text counts: a screen cleared in a colour holds nothing in its blank
  // rows, nor do blanks of the code page's other blank characters.
  ScreenRenderer renderer;
  ScreenImage image = Blank(25);
  for (int r = 1; r <= 25; ++r) image.Put(1, r, ' ', 0x1A);
  image.Put(3, 7, 'x', 0x1A);
  // 0xFF shows as a blank in code page 865, so row 9 does not count despite its reverse attribute,
  // and row 7 stays the last with text.
  image.Put(1, 9, 0xFF, 0x70);
  image.cursor_row = 2;
  renderer.Render(image);
  EXPECT_EQ(renderer.ParkSequence(), "\x1b[8H\x1b[J");
  // The SGR reset comes before the park sequence, so ESC[J blanks in the terminal's own colours
  // rather than in the screen's 0x1A.
  EXPECT_EQ(TerminalRestoreSequence(renderer.ParkSequence()), "\x1b[0m\x1b[8H\x1b[J\x1b[0 q\x1b[?25h");
}

// Random screens one after another: whatever the differences, the terminal
// ends up showing exactly video memory, and the cursor where the BIOS has it.
TEST(ScreenRenderer, DifferencesAlwaysReproduceTheScreen) {
  // A fixed seed gives the same screens on each run, so a failing frame can be reproduced.
  std::mt19937 random(865);
  for (bool monochrome : {false, true}) {
    // Renderer and model live through all 60 frames, so a cell missed in one frame stays wrong and
    // shows up in the comparison.
    ScreenRenderer renderer;
    MiniTerminal terminal(43);
    ScreenImage image = Blank(43);
    image.monochrome = monochrome;
    for (int frame = 0; frame < 60; ++frame) {
      const int changes = static_cast<int>(random() % 200);
      for (int i = 0; i < changes; ++i) {
        const int row = static_cast<int>(random() % 43) + 1;
        const int column = static_cast<int>(random() % 80) + 1;
        const int run = static_cast<int>(random() % 8) + 1;
        // About three runs in four share 0x1E, which mixes stretches of one colour with sudden
        // changes and so exercises the tracking of the current SGR.
        const auto attribute = static_cast<std::uint8_t>(random() % 4 == 0 ? random() : 0x1E);
        for (int k = 0; k < run; ++k)
          image.Put(column + k, row, static_cast<std::uint8_t>(random()), attribute);
      }
      image.cursor_row = static_cast<int>(random() % 43);
      image.cursor_column = static_cast<int>(random() % 80);
      image.cursor_shape = random() % 2 ? 0x0307 : 0x0507;
      terminal.Apply(renderer.Render(image));
      // An ASSERT inside ExpectShows would only leave that function; this wrapper ends the test at
      // the first wrong frame.
      ASSERT_NO_FATAL_FAILURE(ExpectShows(terminal, image)) << "frame " << frame;
      EXPECT_EQ(terminal.Row(), image.cursor_row);
      EXPECT_EQ(terminal.Column(), image.cursor_column);
      EXPECT_TRUE(terminal.Visible());
      EXPECT_EQ(terminal.Style(), image.cursor_shape == 0x0307 ? "\x1b[2 q" : "\x1b[4 q");
    }
  }
}

TEST(ScreenRenderer, PlainTextOfAScreen) {
  ScreenImage image = Blank(25);
  const char* hello = "Hello";
  for (int i = 0; hello[i]; ++i) image.Put(3 + i, 1, static_cast<std::uint8_t>(hello[i]), 0x1E);
  image.Put(1, 2, 0xC9, 0x07);
  image.Put(2, 2, 0xCD, 0x07);
  image.Put(3, 2, 0xBB, 0x07);
  image.Put(80, 3, 0x9B, 0x07);
  image.Put(1, 4, 0, 0x07);  // shows as a blank, so it is trimmed too
  const std::string text = PlainText(image);
  // The 79 blanks before the last column are kept, as only trailing ones go. Byte 0x9B is U+00F8
  // in code page 865, C3 B8 in UTF-8.
  std::string expected = "  Hello\n\xe2\x95\x94\xe2\x95\x90\xe2\x95\x97\n" + std::string(79, ' ') + "\xc3\xb8\n";
  // Empty rows still give their line end: 3 lines above and 22 here make 25.
  for (int r = 4; r <= 25; ++r) expected += "\n";
  EXPECT_EQ(text, expected);
}

TEST(ScreenRenderer, CaptureTakesVideoMemoryCursorAndMode) {
  testing::ResetMachine(DisplayProfile{7, Adapter::kVga, 50});
  Video().SetRows(50);
  // Put counts from 1 and the BIOS cursor from 0, so column 2, row 50 and position (49, 1) are the
  // same cell.
  Video().Put(2, 50, 'Q', 0x70);
  bios::SetCursorPosition(49, 1);
  bios::SetCursorShape(0x0010);
  const ScreenImage image = ScreenImage::Capture();
  EXPECT_EQ(image.rows, 50);
  EXPECT_TRUE(image.monochrome);
  EXPECT_EQ(image.cursor_row, 49);
  EXPECT_EQ(image.cursor_column, 1);
  EXPECT_EQ(image.cursor_shape, 0x0010);
  // (49 * 80 + 1) * 2 = 7842 holds the character, 7843 the attribute.
  const std::size_t at = (std::size_t{49} * 80 + 1) * 2;
  EXPECT_EQ(image.cells[at], 'Q');
  EXPECT_EQ(image.cells[at + 1], 0x70);
  // The machine is reached through global functions, so mode 7 and 50 rows would otherwise last
  // into whatever test runs next.
  testing::ResetMachine();
}

}  // namespace
}  // namespace pc

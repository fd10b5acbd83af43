// Writing character cells and copying rectangles of them, by direct output
// into video memory or one cell at a time through the video BIOS, with the
// retrace wait while snow checking is on.
#pragma once
#include <cstdint>
#include <string_view>

namespace screen {

// Window-relative; the console's current attribute; past column 80 the text
// goes on in column 1 of the next row. No clipping. Here and in the region
// copies below the console's cursor stays where it was, by either method.
void WriteText(int column, int row, std::string_view text);

// Console go-to (window-relative, ignored outside the window), console output
// in the attribute, then the console's current attribute comes back.
void WriteTextAttr(int column, int row, std::string_view text, std::uint8_t attribute);

// WriteText of the text cut or padded with blanks to the width (at most 80).
void WritePadded(int column, int row, std::string_view text, int width);

// Whole-screen; the buffer holds width * height * 2 bytes, character then
// attribute, row by row. Both output methods use the same layout.
void SaveRegion(int column, int row, int width, int height, std::uint8_t* destination);
void RestoreRegion(int column, int row, int width, int height, const std::uint8_t* source);

// Whole-screen cell writing in a given attribute (the installer's WriteAt and
// WriteText share it).
void PutCells(int column, int row, std::string_view text, std::uint8_t attribute);

}  // namespace screen

// The indexed help file QV.HLP: a 1536-byte index of 256 entries (offset
// 32-bit, length 16-bit, little-endian) followed by the help text, written
// line by line with its end-of-line, end-of-page and end-of-section bytes.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "pc/files.h"

namespace help {

inline constexpr char kHelpFileName[] = "QV.HLP";
inline constexpr std::uint32_t kIndexSize = 256 * 6;
inline constexpr std::uint8_t kNoSection = 255;
inline constexpr char kEndOfLine = 14;
inline constexpr char kEndOfPage = 12;
inline constexpr char kEndOfSection = 26;
inline constexpr int kLinesPerPage = 15;

// Creates QV.HLP in the current directory (replacing an old one), reserves the
// all-zero index and sets the writer to its start state.
void CreateHelpFile();
// The text (at most 255 bytes, written as it is) and an end-of-line
// byte; the page ends after its 15th line.
void WriteOutputLine(std::string_view text);
void EndPage();
void EndSection();
// The section of the code begins at the current offset; a later section of the
// same code takes the entry over.
void OpenSection(std::uint8_t code);
// Ends the current section and records its length in the index.
void CloseSection();
// Clears the screen and tells the longest section's length.
void ReportLongestSection();
// Writes the index at offset 0 and closes the file.
void FinishHelpFile();

int PageLineCount();               // one more than the lines on the current page
std::uint8_t CurrentSection();     // kNoSection before the first section line
std::uint32_t CurrentOffset();     // bytes written so far, index included
std::uint16_t LongestSection();

// Tests replace the file write to make it come short; the default is
// pc::File::Write.
using ByteWriter = std::size_t (*)(pc::File& file, const void* data, std::size_t count);
void SetByteWriter(ByteWriter writer);
// Back to the state before any build (the file closed without finishing).
void ResetHelpFileWriter();

}  // namespace help

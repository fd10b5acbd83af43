// Overlapping framed windows on a stack. The current window's interior is the
// console window; the cells under a window can be saved and put back.
#pragma once
#include <cstdint>
#include <string_view>

#include "screen/frame_sets.h"

namespace screen {

struct WindowAttributes {
  std::uint8_t normal, highlight, reverse, reverse_highlight;
};
inline constexpr WindowAttributes kColourWindowAttributes{0x1A, 0x1E, 0x7B, 0x4E};
inline constexpr WindowAttributes kMonochromeWindowAttributes{0x07, 0x0F, 0x70, 0x7F};

// The set chosen by InitWindows.
const WindowAttributes& WindowAttrs();

inline constexpr int kWindowTableSize = 201;
inline constexpr int kMaxWindowCount = 200;  // counting the whole-screen window

// Start-up after InitScreen: attribute set, switches /B /G /R, whole-screen
// records at handles 0 and 1. Ends the program on "FATAL - NO MEMORY".
void InitWindows();

// Opens a framed window (whole-screen position) and makes it current; returns
// its handle. A window narrower or lower than 3 cells or not inside the screen
// opens nothing and returns 0.
int OpenWindow(std::string_view title, int column, int row, int width, int height,
               std::uint8_t attribute, FrameSet frame, bool save);

// Closes the most recently opened window; any other handle is ignored.
void CloseWindow(int handle);

// Window-relative, current attribute, through WriteText.
void PaintFrame(int left, int top, int right, int bottom, FrameSet frame, std::string_view title);
void DrawLine(int left, int top, int right, int bottom, std::uint8_t first, std::uint8_t fill,
              std::uint8_t last);

int WindowCount();
int CurrentWindow();

// Releases every record and saved block; back to the state before InitWindows.
void ResetWindows();

}  // namespace screen

// The display state of the run: what the adapter is, how many rows it shows,
// the colour roles, the cursor shapes and the sound switch.
#pragma once
#include <array>
#include <cstdint>

namespace screen {

struct DisplayState {
  int columns = 80;
  int rows = 25;
  bool colour_display = true;
  bool monochrome = false;
  bool ega_class = false;
  bool vga = false;
  bool lines_43_50 = false;        // the 8x8 font is loaded
  std::uint16_t video_segment = 0xB800;
  bool sound_switch = true;
  std::array<std::uint8_t, 5> colour_roles{0x07, 0x70, 0x0E, 0x07, 0x07};
  std::array<std::uint16_t, 5> cursor_shapes{0x0407, 0x0607, 0x2000, 0x0607, 0x0607};
};

const DisplayState& Display();

// Start-up of the maintenance program's build: key reading state, display
// detection and text mode, colour roles, switches /G /Q /B, cursor.
void InitScreen();

// Colour roles, addressed by number.
enum ColourRole : int {
  kNormalRole = 0,
  kInverseRole = 1,
  kHighlightRole = 2,
  kCurrentAttribute = 3,
  kPreviousAttribute = 4,
};

void SetColours(int foreground, int background, int highlight);
void SelectColourRole(int role);
std::uint8_t ColourRoleValue(int role);

// Cursor shapes, addressed by number; values as the video BIOS takes them.
enum CursorShape : int {
  kInsertShape = 0,
  kNormalShape = 1,
  kHiddenShape = 2,
  kCurrentShape = 3,
  kPreviousShape = 4,
};

inline constexpr std::uint16_t kHiddenShapeValue = 0x2000;

void SetCursorShape(int shape);
std::uint16_t CursorShapeValue(int shape);
// The insert shape while the keyboard's insert state is on, else the normal one.
void ShowCursor();
// Flips the keyboard's insert state, then ShowCursor.
void ToggleInsert();

// Sounds the bell through the console while the sound switch is on.
void Beep();
void SetSoundSwitch(bool on);

// Field brackets of the field editor.
inline constexpr char kOpeningBracket = '[';
inline constexpr char kClosingBracket = ']';

// Back to the values before any start-up (tests).
void ResetDisplayState();

// For the layer's own start-up code.
DisplayState& MutableDisplay();

}  // namespace screen

// The installer's build of the screen layer: its own start-up, whole-screen
// output in a given attribute and its named colour set. It never narrows the
// console window, so its positions are whole-screen positions.
#pragma once
#include <cstdint>
#include <string_view>

namespace screen {

// Start-up: 80 x 25, modes 0 and 1 become 2 and 3, snow checking on a colour
// adapter that is not EGA class, the colour set by mode, the switches /G, /Q
// (BIOS output) and /B (monochrome values) in arguments 1 to last.
void InitInstallerScreen();

// Writes the cells at (row, column), whole-screen, 1-based, in the attribute,
// by direct or BIOS output; past column 80 the text goes on in the next row.
void WriteAt(std::string_view text, int row, int column, std::uint8_t attribute);

// The console's current attribute becomes its attribute at start; clear.
void ClearScreen();

// The console's current attribute := attribute with the blink bit cleared.
void SetTextAttr(std::uint8_t attribute);

// Sounds the bell through the console (the sound switch stays on in the
// installer, so this always sounds).
void Beep();

struct ColourSet {
  std::uint8_t text, heading, bright, field, alert;
};

inline constexpr ColourSet kColourValues{0x07, 0x0E, 0x0F, 0x1E, 0x4F};
inline constexpr ColourSet kMonochromeValues{0x07, 0x0F, 0x0F, 0x70, 0x70};

// The set chosen by InitInstallerScreen (the colour values before it runs).
const ColourSet& Colours();

// Back to the state before InitInstallerScreen (tests).
void ResetInstallerScreen();

}  // namespace screen

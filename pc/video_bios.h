// The video BIOS calls (INT 10h), the BIOS data area bytes and the colour
// adapter's status port, answered from the display we run on.
#pragma once
#include <cstdint>

namespace pc {

enum class Adapter { kPlain, kEga, kMcga, kVga };

// What the display answers: the video mode at start, the adapter the BIOS
// calls report, and the row count the terminal can show (25, 43 or 50).
struct DisplayProfile {
  std::uint8_t start_mode = 3;
  Adapter adapter = Adapter::kVga;
  int rows = 25;
};

// Sets the answers (at boot from the terminal, in tests from made-up values)
// and puts the machine in its start state: mode, row byte, blank screen,
// cursor at the top-left, shape 0x0607.
void ConfigureDisplay(const DisplayProfile& profile);
const DisplayProfile& CurrentDisplayProfile();

namespace bios {

// BIOS data area offsets in segment 0x40.
constexpr std::uint16_t kKeyboardStatus = 0x17;  // bit 7 insert, bit 4 scroll lock
constexpr std::uint16_t kRowByte = 0x84;         // rows - 1
constexpr std::uint16_t kEgaInfoByte = 0x87;     // bit 0: cursor emulation off

std::uint8_t CurrentMode();                       // AH=0Fh, the mode in AL
void SetMode(std::uint8_t mode);                  // AH=00h: blank screen, 25 rows, font reset
std::uint8_t VgaStateInfo(std::uint16_t cx);      // AX=1C00h: AL is 1Ch on a VGA
std::uint8_t VideoAddressing();                   // AH=12h AL=0 BL=32h: AL is 12h on an MCGA
std::uint16_t EgaInformation(std::uint16_t cx);   // AH=12h BL=10h: CX changed on EGA class

enum class Font { k8x8, k8x14, k8x16 };
void LoadRomFont(Font font);                      // AX=1112h / 1111h / 1114h, BL=0

std::uint8_t DataByte(std::uint16_t offset);
void SetDataByte(std::uint16_t offset, std::uint8_t value);

// Cursor of page 0, 0-based row and column as the BIOS takes them (DH, DL).
void SetCursorPosition(std::uint8_t row, std::uint8_t column);
std::uint8_t CursorRow();
std::uint8_t CursorColumn();
void SetCursorShape(std::uint16_t shape);         // AH=01h, CX
std::uint16_t CursorShape();

std::uint16_t ReadCharAttr();                     // AH=08h at the cursor: AH attribute, AL character
void WriteCharAttr(std::uint8_t character, std::uint8_t attribute, std::uint16_t count);  // AH=09h

std::uint8_t ReadStatusPort();                    // port 3DAh; always in vertical retrace here

}  // namespace bios
}  // namespace pc

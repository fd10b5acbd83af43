// Start-up of the maintenance program's screen: the adapter is told by the
// answers of its BIOS alone, then an 80-column text mode is set.
#include <cstdint>

#include "pc/console.h"
#include "pc/video_bios.h"
#include "screen/display_state.h"
#include "screen/key_reading.h"
#include "screen/switches.h"

namespace screen {
namespace {

void DetectAdapter(DisplayState& d) {
  if (pc::bios::VgaStateInfo(7) == 0x1C) {
    d.vga = true;
    d.ega_class = true;
  } else if (pc::bios::VideoAddressing() == 0x12) {
    d.ega_class = false;  // only an MCGA answers this call so
  } else {
    // 0xFFFF doubles as the marker for no answer: getting it back means no EGA-class adapter.
    d.ega_class = pc::bios::EgaInformation(0xFFFF) != 0xFFFF;
  }
}

void SetColoursFromConsole(int highlight) {
  // Only the three-bit colours are kept: 0x97 gives foreground 7 and background 1, without the
  // bright and blink bits.
  const std::uint8_t a = pc::console::TextAttr();
  SetColours(a & 7, (a >> 4) & 7, highlight);
}

}  // namespace

void InitScreen() {
  DisplayState& d = MutableDisplay();
  d.sound_switch = true;
  pc::console::SetBreakChecking(false);
  ResetKeyReading();

  d.columns = 80;
  const std::uint8_t mode = pc::bios::CurrentMode();
  d.colour_display = mode != 7;
  d.vga = false;
  d.ega_class = false;
  DetectAdapter(d);
  // Read before the mode is set, since that can change the row count. The byte holds rows minus
  // one, so 43 and 50 lines read as 42 and 49; a request already in the state is kept.
  if (d.ega_class) d.lines_43_50 = d.lines_43_50 || pc::bios::DataByte(pc::bios::kRowByte) > 40;
  // Modes 0 to 2 become 3, while 7 stays and keeps a monochrome display in its own mode.
  pc::bios::SetMode(mode <= 2 ? 3 : mode);
  d.rows = 25;
  if (d.ega_class) {
    std::uint8_t info = pc::bios::DataByte(pc::bios::kEgaInfoByte);
    if (d.lines_43_50) {
      pc::bios::LoadRomFont(pc::bios::Font::k8x8);
      info = static_cast<std::uint8_t>(info | 1);  // cursor emulation off
    } else {
      pc::bios::LoadRomFont(d.vga ? pc::bios::Font::k8x16 : pc::bios::Font::k8x14);
      info = static_cast<std::uint8_t>(info & ~1);
      d.lines_43_50 = false;
    }
    pc::bios::SetDataByte(pc::bios::kEgaInfoByte, info);
    // Taken after the font is loaded, because the font decides how many rows fit.
    d.rows = pc::bios::DataByte(pc::bios::kRowByte) + 1;
  }

  auto& shapes = d.cursor_shapes;
  if (d.colour_display) {
    d.video_segment = 0xB800;
    d.monochrome = false;
  } else {
    d.video_segment = 0xB000;
    d.monochrome = true;
  }
  if (d.lines_43_50) {
    shapes[kInsertShape] = 0x0307;
    shapes[kNormalShape] = 0x0507;
  } else if (d.colour_display) {
    shapes[kInsertShape] = 0x0407;
    shapes[kNormalShape] = 0x0607;
  } else {
    shapes[kInsertShape] = 0x0010;
    shapes[kNormalShape] = 0x0B0C;
  }

  pc::console::SetSnowChecking(false);
  // Has to come after the monochrome flag is set, as SetColours branches on it.
  SetColoursFromConsole(14);  // the screen's own colours, highlight in yellow

  if (SwitchGiven("/G")) pc::console::SetDirectOutput(false);
  if (SwitchGiven("/Q")) pc::console::SetSnowChecking(true);
  // The console now holds the normal role, so on a colour screen this repeats the same two colours
  // and changes only the highlight.
  if (SwitchGiven("/B")) SetColoursFromConsole(15);

  // Filled before ShowCursor, which moves this slot into the previous one; going back then finds a
  // usable shape.
  shapes[kCurrentShape] = shapes[kNormalShape];
  shapes[kHiddenShape] = kHiddenShapeValue;
  ShowCursor();
}

}  // namespace screen

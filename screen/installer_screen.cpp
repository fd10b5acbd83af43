// The installer's screen layer: no font or row changes, snow checking decided
// by the EGA information call alone, a fixed colour set instead of roles.
#include "screen/installer_screen.h"

#include "pc/console.h"
#include "pc/video_bios.h"
#include "screen/cell_output.h"
#include "screen/display_state.h"
#include "screen/switches.h"

namespace screen {
namespace {
ColourSet colours = kColourValues;
bool start_attribute_known = false;
std::uint8_t start_attribute = 0x07;

void RememberStartAttribute() {
  if (start_attribute_known) return;
  start_attribute = pc::console::TextAttr();
  start_attribute_known = true;
}
}  // namespace

void InitInstallerScreen() {
  RememberStartAttribute();
  DisplayState& d = MutableDisplay();
  d.sound_switch = true;
  d.columns = 80;
  d.rows = 25;
  std::uint8_t mode = pc::bios::CurrentMode();
  if (mode <= 1) {
    mode = static_cast<std::uint8_t>(mode + 2);
    pc::bios::SetMode(mode);
  }
  d.colour_display = mode != 7;
  if (d.colour_display) {
    d.video_segment = 0xB800;
    d.monochrome = false;
    d.ega_class = pc::bios::EgaInformation(0xFFFF) != 0xFFFF;
    pc::console::SetSnowChecking(!d.ega_class);
    colours = mode == 3 ? kColourValues : kMonochromeValues;
  } else {
    d.video_segment = 0xB000;
    d.monochrome = true;
    pc::console::SetSnowChecking(false);
    colours = kMonochromeValues;
  }
  pc::console::SetDirectOutput(true);
  // Argument 0 is a path here, full of "/", so only the real arguments count.
  if (SwitchGiven("/G") || SwitchGiven("/Q")) pc::console::SetDirectOutput(false);
  if (SwitchGiven("/B")) colours = kMonochromeValues;
}

const ColourSet& Colours() { return colours; }

void WriteAt(std::string_view text, int row, int column, std::uint8_t attribute) {
  PutCells(column, row, text, attribute);
}

void ClearScreen() {
  RememberStartAttribute();
  pc::console::SetTextAttr(start_attribute);
  pc::console::Clear();
}

void SetTextAttr(std::uint8_t attribute) {
  RememberStartAttribute();
  pc::console::SetTextAttr(static_cast<std::uint8_t>(attribute & 0x7F));
}

void ResetInstallerScreen() {
  colours = kColourValues;
  start_attribute_known = false;
  start_attribute = 0x07;
}

}  // namespace screen

/*
 * Builds the 80-character title once, on the first call, and writes it to row 1 in the heading
 * attribute, either by itself or after clearing the whole screen.
 */
#include "keyboard/keyboard_title.h"

#include "install_base/console_lines.h"
#include "keyboard/rule_text.h"
#include "pc/console.h"
#include "screen/installer_screen.h"

namespace keyboard {

const std::string& Title() {
  static const std::string title = TextInRule("Installing: QV.EXE");
  return title;
}

void WriteTitleRow() {
  const std::uint8_t heading = screen::Colours().heading;
  installer::ClearLineFrom(1, 1, heading);
  screen::WriteAt(Title(), 1, 1, heading);
}

void ShowTitle() {
  screen::ClearScreen();
  pc::console::GoTo(1, 1);
  WriteTitleRow();
}

}  // namespace keyboard

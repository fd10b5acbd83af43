#include "keyboard/configure_keyboard.h"

#include <string>
#include <string_view>

#include "install_base/console_lines.h"
#include "keyboard/command_table.h"
#include "keyboard/conflict_check.h"
#include "keyboard/fast_entry.h"
#include "keyboard/full_screen_editor.h"
#include "keyboard/key_entry.h"
#include "keyboard/keyboard_layout.h"
#include "keyboard/keyboard_title.h"
#include "pc/console.h"
#include "screen/installer_screen.h"

namespace keyboard {
namespace {

// Row 1 carries a message until a key is pressed; then the title is back.
void ShowUntilKey(const std::string& message) {
  const std::uint8_t field = screen::Colours().field;
  installer::ClearLineFrom(1, 1, field);
  screen::WriteAt(message, 1, 1, field);
  WaitForKeystroke();
  WriteTitleRow();
}

// A layout that needs more bytes than the editor keeps for its list is not
// written: a cut list would lose bindings or its end. An editor without a
// list (size 0) gets no bytes of it, whatever the layout.
bool FitsTheArea() {
  const std::size_t needed = RebuiltListSize(Commands());
  const std::size_t room = CurrentArea().list_size;
  if (room == 0 || needed <= room) return true;
  ShowUntilKey("Layout too long for QV.EXE: needs " + std::to_string(needed) + " bytes of " +
               std::to_string(room) + ". Press a key to correct...");
  return false;
}

void ShowAborted() {
  installer::ClearLineFrom(1, 1, screen::Colours().field);
  pc::console::Write("QV.EXE");
  pc::console::Write(" V");
  pc::console::Write("3.0 ");
  pc::console::Write("configuration aborted");
  pc::console::WriteLine();
}

}  // namespace

bool ConfigureKeyboard(ConfigureMode mode) {
  screen::ClearScreen();
  const bool interactive = mode == ConfigureMode::kInteractive;
  if (interactive) {
    ShowTitle();
    pc::console::GoTo(1, 3);
  }
  LoadKeyboardArea();
  InitCommandTable(Commands());
  ParseCommandList(ListBuffer(), Commands());
  DefaultsCopy() = Commands();
  ForgetChangedSlot();
  if (!interactive) return false;

  if (installer::AskYesNo("Perform fast entry of fully reconfigured keyboard?", 'N')) FastEntry();
  ShowTitle();

  const std::uint8_t text = screen::Colours().text;
  bool write = false;
  for (;;) {
    FullScreenKeyEditor();
    screen::SetTextAttr(text);
    installer::ClearLineFrom(1, 1, text);
    installer::ClearLineFrom(1, 2, text);
    pc::console::GoTo(1, 1);
    const char letter =
        installer::AskLetter("W to update QV.EXE and QV.HLP files, Q to quit without writing: ", "WQ");
    pc::console::Write(std::string(1, letter));
    pc::console::GoTo(1, 1);
    if (letter == 'Q') {
      write = false;
      ShowAborted();
      break;
    }
    write = true;
    if (!CheckConflicts()) {
      ShowUntilKey("Command conflicts found and marked. Press a key to correct...");
      continue;
    }
    if (FitsTheArea()) break;
  }
  if (write) {
    installer::ClearLineFrom(1, 1, text);
    screen::WriteAt("Updating QV.EXE...", 1, 1, text);
    WriteKeyboardArea(Commands(), ListBuffer(), CurrentArea());
  }
  return write;
}

}  // namespace keyboard

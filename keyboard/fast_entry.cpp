#include "keyboard/fast_entry.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "keyboard/full_screen_editor.h"
#include "keyboard/key_entry.h"
#include "keyboard/key_names.h"
#include "pc/console.h"
#include "screen/installer_screen.h"

namespace keyboard {
namespace {

constexpr int kFieldReach = 20;  // columns right of the field's first one
constexpr int kLastColumn = 80;

constexpr std::string_view kInstructions[] = {
    "Press <Enter> to accept default",
    "Press keys followed by <Enter> for new key sequence",
    "Press <Bksp> to back up one keystroke, C to Clear, R to Restore",
    "Press <ScrollLock> to toggle literal mode",
    "Press <Escape> to quit entering commands",
    "Random access editing is available when you are finished",
};

std::string Padded(std::string text, std::size_t width) {
  if (text.size() < width) text.resize(width, ' ');
  return text;
}

// The command's name, the slot's label and its present keys, then the field.
bool AskSlot(const CommandEntry& entry, std::string_view label, KeySlot& slot) {
  pc::console::Write(Padded(entry.name, kMaxName) + std::string(label) +
                     Padded(KeyNames(slot.keys), 18) + " ");
  return EnterLineField(slot);
}

}  // namespace

bool EnterLineField(KeySlot& slot) {
  KeySlot working;
  working.first_column = static_cast<std::uint8_t>(pc::console::WhereX());
  // A long key text pushes the field right; it still ends at the screen's edge.
  working.last_column =
      static_cast<std::uint8_t>(std::min(kLastColumn, working.first_column + kFieldReach));
  const int row = pc::console::WhereY();
  bool quit = false;
  // No clash answer here, unlike the full-screen editor: once the list has
  // scrolled, every row holds a line of it, and the field reaches column 79.
  const bool changed = EnterKeySequence(row, working, quit);
  if (changed) {
    slot.keys = working.keys;
    slot.changed = 1;
    slot.conflict = 0;
    ShowKeyField(screen::Colours().bright, row, working);
  } else {
    ShowKeyField(screen::Colours().text, row, working);
  }
  pc::console::WriteLine();
  return quit;
}

void FastEntry() {
  pc::console::WriteLine();
  for (const std::string_view line : kInstructions) pc::console::WriteLine(line);
  pc::console::WriteLine();
  bool quit = false;
  for (const std::uint8_t code : DisplayOrder()) {
    if (quit) break;
    if (code == kSeparator) continue;
    CommandEntry& entry = Commands()[code];
    // Fast entry comes first, with no slot marked changed before it: a
    // changed mark now is what was typed here.
    quit = AskSlot(entry, "( Primary ): ", entry.primary);
    if (entry.primary.changed != 0) NoteChangedSlot(code, false);
    if (!quit) quit = AskSlot(entry, "(Secondary): ", entry.secondary);
    if (entry.secondary.changed != 0) NoteChangedSlot(code, true);
  }
  pc::console::WriteLine();
  pc::console::Write("Press a key to invoke full screen key editor ");
  WaitForKeystroke();
}

}  // namespace keyboard

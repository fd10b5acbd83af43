// Fast entry: a line-by-line walk through every command in display order,
// asking for a new primary and secondary key sequence each.
#pragma once

#include "keyboard/command_table.h"

namespace keyboard {

// Runs fast entry until the last command or Esc, then waits for a key.
void FastEntry();

// One slot at the cursor: typed keys replace the slot's sequence, Enter
// alone keeps it. True when Esc asked to end fast entry.
bool EnterLineField(KeySlot& slot);

}  // namespace keyboard

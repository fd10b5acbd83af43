// Typing a key sequence into a key field: command mode edits the sequence
// (Enter, Backspace, Esc, C, R), literal mode, while Scroll Lock is on, takes
// every key as a keystroke.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "keyboard/command_table.h"

namespace keyboard {

// Called with the sequence in the field before each key is awaited.
using SequenceWatcher = std::function<void(const std::string& keys)>;

// Lets the user edit the slot's sequence in its field on the row; true when
// it differs from the sequence it had on entry. quit is set by Esc in command
// mode, and when the key input has ended.
bool EnterKeySequence(int row, KeySlot& slot, bool& quit, const SequenceWatcher& watch = {});

// Draws the slot's key names in its field, cut and padded to the field; the
// cursor is left behind the text shown.
void ShowKeyField(std::uint8_t attribute, int row, const KeySlot& slot);

// Alert for a conflict, bright for a change, else plain text.
std::uint8_t FieldAttribute(const KeySlot& slot);

// Waits for one whole keystroke (an extended key's scan code included) and
// drops it.
void WaitForKeystroke();

}  // namespace keyboard

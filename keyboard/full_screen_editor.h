// The full-screen key editor: a scrolling list of the commands in display
// order with their primary and secondary key fields.
#pragma once
#include <cstdint>

#include "keyboard/command_table.h"

namespace keyboard {

inline constexpr int kFirstCommandRow = 4;
inline constexpr int kLastCommandRow = 25;

// One command row, or a separator row for 254.
void ShowEditorRow(int row, std::uint8_t code);
// Rows 4 to 25 from the display-order position top (1-248) on.
void ShowEditorPage(int top);

void ShowEditingHelp();
void ShowNavigationHelp();

// One edit of a field of command code: its changed mark follows whether the
// sequence changed. Meanwhile row 3 tells what the sequence in the field
// clashes with; the caller draws row 3 again afterwards.
void EditKeyField(int row, std::uint8_t code, KeySlot& slot);

// Shift-Tab as ReadNavigationKey gives it: 128 plus its scan code, which no
// ordinary key of the navigation set has.
inline constexpr std::uint8_t kShiftTab = 128 + 15;

// The next key of the navigation set: ordinary keys in upper case, the eight
// cursor keys as the control keys they stand for, Tab as 9, Shift-Tab as
// kShiftTab; other keys are skipped.
std::uint8_t ReadNavigationKey();

// The slot an edit changed last (in fast entry or in this editor): after a
// refused W the first Tab goes there while it is marked, however many marked
// slots lie before it. Forgotten at the start of every configuration.
void NoteChangedSlot(std::uint8_t code, bool secondary);
void ForgetChangedSlot();

// Runs the editor from position 1 until Esc.
void FullScreenKeyEditor();

}  // namespace keyboard

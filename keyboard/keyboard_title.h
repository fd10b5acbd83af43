// The title row of the keyboard configuration: " Installing: QV.EXE "
// centred in double rules.
#pragma once
#include <string>

namespace keyboard {

const std::string& Title();

// Clears the screen, then writes the title on row 1.
void ShowTitle();

// Writes the title on row 1 again (after a message there).
void WriteTitleRow();

}  // namespace keyboard

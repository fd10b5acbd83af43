// The check before a layout is written: no changed key sequence may begin
// with the sequence of another command, or be the beginning of one.
#pragma once
#include <cstdint>
#include <string>

#include "keyboard/command_table.h"

namespace keyboard {

// Clears and then sets the conflict marks of Commands(); true when no
// conflict was found. A secondary equal to its primary is removed first;
// then a command is tested when it has a changed mark or its sequences differ
// from DefaultsCopy().
bool CheckConflicts();

// The test behind every conflict: prefix is not empty and keys begin with it.
// Two sequences clash when either begins the other.
bool Begins(const std::string& prefix, const std::string& keys);

// The eight prefix tests between the sequences of commands i and j; marks the
// slots of every test that succeeds.
bool SequencesConflict(std::uint8_t i, std::uint8_t j);

}  // namespace keyboard

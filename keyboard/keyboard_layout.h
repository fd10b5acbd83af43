// The command list of the keyboard installation area: read into the command
// table, rebuilt from it and written back.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

#include "keyboard/command_table.h"

namespace keyboard {

// The 1024 bytes of list room and a zero that always ends the list.
std::array<std::uint8_t, 1025>& ListBuffer();

struct LoadedArea {
  std::uint16_t list_size = 0;    // N: the bytes of the list the editor reads
  std::uint32_t list_offset = 0;  // file offset of the list room
};

// Reads the area into ListBuffer(); a missing area, a list size above 1024 or
// a damaged list room is fatal.
LoadedArea LoadKeyboardArea();
const LoadedArea& CurrentArea();

// Every entry into the primary, else the secondary slot of its command; a
// third definition is dropped with a warning on row 1. The list must be sound
// (CheckCommandList); the parse never reads past the buffer regardless.
void ParseCommandList(const std::array<std::uint8_t, 1025>& list, CommandTable& table);

// Rebuilds the list in ascending command order (0-253), primaries first;
// the bytes used plus 4.
std::size_t BuildCommandList(const CommandTable& table, std::array<std::uint8_t, 1025>& list);

// The bytes the rebuilt list needs with its closing zero.
std::size_t RebuiltListSize(const CommandTable& table);

// Rebuilds the list and writes its first N bytes at the list offset; a short
// write is fatal. The caller makes sure the list fits N.
void WriteKeyboardArea(const CommandTable& table, std::array<std::uint8_t, 1025>& list,
                       const LoadedArea& area);

// Back to the start state; for tests.
void ResetKeyboardLayout();

}  // namespace keyboard

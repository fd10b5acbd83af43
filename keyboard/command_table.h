// The editor's commands: one entry per command code with its display name
// and its two key slots, the defaults copy beside it, and the order in which
// the key editors walk the commands.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace keyboard {

struct KeySlot {
  std::uint8_t changed = 0, conflict = 0;
  std::string keys;  // at most 6 bytes of keystroke codes
  std::uint8_t first_column = 0, last_column = 0;
};

struct CommandEntry {
  std::string name;  // at most 26 characters, empty for a code without a name
  KeySlot primary, secondary;
};

using CommandTable = std::array<CommandEntry, 256>;

inline constexpr std::uint8_t kSeparator = 254;        // "No action", the display order's separator
inline constexpr std::uint8_t kLastConfigurable = 253;  // 254 and 255 are never shown or written
inline constexpr std::size_t kMaxKeys = 6;
inline constexpr std::size_t kMaxName = 26;
inline constexpr int kDisplayPositions = 248;

// The run's working table and the table as it was read from the executable.
CommandTable& Commands();
CommandTable& DefaultsCopy();

// Names, empty slots with their marks cleared, the field columns.
void InitCommandTable(CommandTable& table);

// Both tables as InitCommandTable leaves them; for tests and a fresh run.
void ResetCommandTable();

// Position n (1-248) is element n - 1; 254 stands for a separator row.
const std::array<std::uint8_t, 248>& DisplayOrder();

// The display-order position (1-248) of a command code; 0 for a code the key
// editors never show (no name, 254, 255).
int DisplayPosition(std::uint8_t code);

// The name a command code carries (cut to 26 characters), empty when none.
std::string_view CommandName(std::uint8_t code);

}  // namespace keyboard

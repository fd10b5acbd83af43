// What a key sequence typed for one command meets under the conflict rule:
// the other commands' slots whose sequence begins with it or that it begins.
// The command's own other slot is no clash, as in the conflict check.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "keyboard/command_table.h"

namespace keyboard {

struct ClashingSlot {
  std::uint8_t code;
  bool secondary;
  bool operator==(const ClashingSlot&) const = default;
};

// The slots of codes 0-253 other than code that clash with keys: in the key
// editor's display order (primary before secondary), then those of the codes
// it never shows, by code. None for an empty sequence.
std::vector<ClashingSlot> SequenceClashes(const CommandTable& table, std::uint8_t code,
                                          const std::string& keys);

// "<F2>: Save and continue edit (secondary)"; a command without a name goes
// by its code, "command 208".
std::string ClashName(const CommandTable& table, ClashingSlot slot);

// "free" for no clash; else as many names as fit in width, ", " between
// them, and " and N more" for the rest.
std::string ClashesText(const CommandTable& table, const std::vector<ClashingSlot>& clashes,
                        std::size_t width);

}  // namespace keyboard

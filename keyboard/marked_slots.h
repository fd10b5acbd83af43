// The slots the last conflict check marked, as the full-screen key editor
// visits them: in display order, the primary of a position before its
// secondary. Slots of commands the editor never shows are only counted.
#pragma once
#include <optional>
#include <string>

#include "keyboard/command_table.h"

namespace keyboard {

struct SlotPlace {
  int position;  // 1-248
  bool secondary;
  bool operator==(const SlotPlace&) const = default;
};

// The first marked slot after from (before it, backward), going round the
// display order; from itself when it is the only one; none without marks.
std::optional<SlotPlace> NextMarkedSlot(const CommandTable& table, SlotPlace from, bool backward);

// Whether the slot at that place carries a conflict mark.
bool SlotMarked(const CommandTable& table, SlotPlace place);

// "3 slots marked and 1 not shown; Tab moves to the next, Shift-Tab back";
// empty when no slot of codes 0-253 is marked. After a correction the marks
// are still those of the last check: "1 slot marked (W checks again); ...".
std::string MarkedSlotsText(const CommandTable& table, bool corrected = false);

}  // namespace keyboard

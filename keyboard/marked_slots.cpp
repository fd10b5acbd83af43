/*
 * Turns the conflict marks of a command table into stops for Tab and Shift-Tab and into a count
 * for the rule. Nothing is kept between calls: the marks are read from the table again, so one set
 * or cleared meanwhile counts at once. Codes with a display position supply the stops; the other
 * checked codes go into a separate number.
 */
#include "keyboard/marked_slots.h"

#include <string_view>
#include <vector>

#include "keyboard/rule_text.h"

namespace keyboard {
namespace {

// Walking the positions upward, primary first, leaves the list in ascending Rank; NextMarkedSlot
// relies on that.
std::vector<SlotPlace> MarkedPlaces(const CommandTable& table) {
  std::vector<SlotPlace> places;
  for (int position = 1; position <= kDisplayPositions; ++position) {
    const std::uint8_t code = DisplayOrder()[static_cast<std::size_t>(position - 1)];
    if (code == kSeparator) continue;
    if (table[code].primary.conflict != 0) places.push_back({position, false});
    if (table[code].secondary.conflict != 0) places.push_back({position, true});
  }
  return places;
}

int MarkedNotShown(const CommandTable& table) {
  int count = 0;
  for (int code = 0; code <= kLastConfigurable; ++code) {
    const CommandEntry& entry = table[static_cast<std::size_t>(code)];
    if (DisplayPosition(static_cast<std::uint8_t>(code)) != 0) continue;
    count += (entry.primary.conflict != 0 ? 1 : 0) + (entry.secondary.conflict != 0 ? 1 : 0);
  }
  return count;
}

// Slot order along the display order: two slots per position.
int Rank(SlotPlace place) { return place.position * 2 + (place.secondary ? 1 : 0); }

std::string Slots(int count) { return std::to_string(count) + (count == 1 ? " slot" : " slots"); }

}  // namespace

std::optional<SlotPlace> NextMarkedSlot(const CommandTable& table, SlotPlace from, bool backward) {
  const std::vector<SlotPlace> places = MarkedPlaces(table);
  if (places.empty()) return std::nullopt;
  if (!backward) {
    // The first higher rank is the nearest: from position 100 secondary (201), a mark at 217
    // primary (434) is taken. A lone mark at from finds none higher and comes back through
    // front().
    for (const SlotPlace& place : places) {
      if (Rank(place) > Rank(from)) return place;
    }
    return places.front();
  }
  for (auto it = places.rbegin(); it != places.rend(); ++it) {
    if (Rank(*it) < Rank(from)) return *it;
  }
  return places.back();
}

bool SlotMarked(const CommandTable& table, SlotPlace place) {
  // Position 0 would turn into a huge index after the subtraction and cast.
  if (place.position < 1 || place.position > kDisplayPositions) return false;
  const std::uint8_t code = DisplayOrder()[static_cast<std::size_t>(place.position - 1)];
  if (code == kSeparator) return false;
  return (place.secondary ? table[code].secondary : table[code].primary).conflict != 0;
}

std::string MarkedSlotsText(const CommandTable& table, bool corrected) {
  const int shown = static_cast<int>(MarkedPlaces(table).size());
  const int hidden = MarkedNotShown(table);
  if (shown == 0 && hidden == 0) return {};
  std::string text = Slots(shown == 0 ? hidden : shown) + " marked";
  if (shown == 0) {
    text += ", not shown";
  } else if (hidden > 0) {
    text += " and " + std::to_string(hidden) + " not shown";
  }
  if (corrected) text += " (W checks again)";
  // Tab has nowhere to go when no marked slot is shown.
  if (shown == 0) return text;
  // The shorter way to say it where the longer does not fit the rule.
  for (const std::string_view tab : {"; Tab moves to the next, Shift-Tab back", "; Tab, Shift-Tab move"}) {
    // With 47 characters so far, the longer ending (39) makes 86 and is passed over; the shorter
    // (21) makes 68 and fits.
    if (text.size() + tab.size() <= kMaxRuleText) return text + std::string(tab);
  }
  return text;
}

}  // namespace keyboard

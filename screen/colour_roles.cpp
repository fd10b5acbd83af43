/*
 * Keeps the attribute byte for each colour role in the shared display state and passes the chosen
 * one to the console. SetColours rebuilds the roles and ends by selecting the normal one; each
 * selection moves the current attribute into the previous slot.
 */
#include <cstdint>

#include "pc/console.h"
#include "screen/display_state.h"

namespace screen {

void SetColours(int foreground, int background, int highlight) {
  auto& roles = MutableDisplay().colour_roles;
  if (Display().monochrome) {
    // The highlight of a monochrome screen is the dim one: 0x07, not 0x0F.
    roles[kNormalRole] = 0x0F;
    roles[kInverseRole] = 0x70;
    roles[kHighlightRole] = 0x07;
    roles[kCurrentAttribute] = 0x0F;
  } else {
    const int b = background & 7;
    const int f = foreground & 7;
    // The foreground is added whole to keep its bright bit, so it must stay within 0 to 15 or it
    // would carry into the background.
    roles[kNormalRole] = static_cast<std::uint8_t>(b * 16 + foreground);
    // Set before the selection below, which copies it to the previous slot; going back therefore
    // never returns to the old colours.
    roles[kCurrentAttribute] = roles[kNormalRole];
    roles[kInverseRole] = static_cast<std::uint8_t>(f * 16 + background);
    roles[kHighlightRole] = static_cast<std::uint8_t>(b * 16 + highlight);
  }
  SelectColourRole(kNormalRole);
}

void SelectColourRole(int role) {
  if (role < 0 || role > kPreviousAttribute) return;
  auto& roles = MutableDisplay().colour_roles;
  // Read before the slots shift, or choosing kPreviousAttribute would pick up the value just
  // written there.
  const std::uint8_t chosen = roles[role];
  roles[kPreviousAttribute] = roles[kCurrentAttribute];
  roles[kCurrentAttribute] = chosen;
  pc::console::SetTextAttr(chosen);
}

std::uint8_t ColourRoleValue(int role) {
  if (role < 0 || role > kPreviousAttribute) return 0;
  return Display().colour_roles[role];
}

}  // namespace screen

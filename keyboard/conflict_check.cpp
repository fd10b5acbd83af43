#include "keyboard/conflict_check.h"

#include <cstdio>
#include <string>

#include "install_base/console_lines.h"
#include "screen/installer_screen.h"

namespace keyboard {

bool Begins(const std::string& prefix, const std::string& keys) {
  return !prefix.empty() && keys.compare(0, prefix.size(), prefix) == 0;
}

namespace {

// Marks both slots when x is not empty and y begins with it.
bool Test(KeySlot& x, KeySlot& y) {
  if (!Begins(x.keys, y.keys)) return false;
  x.conflict = 1;
  y.conflict = 1;
  return true;
}

// The secondary as it stands once an exact repeat of the primary is gone.
const std::string& EffectiveSecondary(const CommandEntry& entry) {
  static const std::string kNone;
  return entry.secondary.keys == entry.primary.keys ? kNone : entry.secondary.keys;
}

void DropRepeatedSecondary(CommandEntry& entry) {
  if (entry.primary.keys != entry.secondary.keys) return;
  entry.secondary.keys.clear();
  entry.secondary.changed = 0;
  entry.secondary.conflict = 0;
}

// Asked once the repeat is gone: a secondary changed and then put back to
// its primary is no change, and neither is a repeat the executable had.
bool Tested(const CommandEntry& entry, const CommandEntry& defaults) {
  // A field opened and left with Enter loses its changed mark but keeps its
  // new keys; those are checked too.
  return entry.primary.changed != 0 || entry.secondary.changed != 0 ||
         entry.primary.keys != defaults.primary.keys ||
         entry.secondary.keys != EffectiveSecondary(defaults);
}

void ShowCounter(int counter) {
  char digits[8];
  std::snprintf(digits, sizeof digits, "%4d", counter);
  screen::WriteAt(digits, 1, 28, screen::Colours().text);
}

}  // namespace

bool SequencesConflict(std::uint8_t i, std::uint8_t j) {
  CommandEntry& a = Commands()[i];
  CommandEntry& b = Commands()[j];
  bool found = false;
  found |= Test(a.primary, b.primary);
  found |= Test(a.primary, b.secondary);
  found |= Test(b.primary, a.primary);
  found |= Test(b.primary, a.secondary);
  found |= Test(b.secondary, a.primary);
  found |= Test(b.secondary, a.secondary);
  found |= Test(a.secondary, b.primary);
  found |= Test(a.secondary, b.secondary);
  return found;
}

bool CheckConflicts() {
  const std::uint8_t text = screen::Colours().text;
  installer::ClearLineFrom(1, 1, text);
  screen::WriteAt("Checking for conflicts....", 1, 1, text);
  CommandTable& commands = Commands();
  for (int code = 0; code <= kLastConfigurable; ++code) {
    commands[static_cast<std::size_t>(code)].primary.conflict = 0;
    commands[static_cast<std::size_t>(code)].secondary.conflict = 0;
  }
  bool ok = true;
  int counter = 0;
  for (int i = 0; i <= kLastConfigurable; ++i) {
    CommandEntry& entry = commands[static_cast<std::size_t>(i)];
    ShowCounter(++counter);
    DropRepeatedSecondary(entry);
    if (!Tested(entry, DefaultsCopy()[static_cast<std::size_t>(i)])) continue;
    for (int j = 0; j <= kLastConfigurable; ++j) {
      if (j != i && SequencesConflict(static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(j))) {
        ok = false;
      }
    }
  }
  installer::ClearLineFrom(1, 1, text);
  return ok;
}

}  // namespace keyboard

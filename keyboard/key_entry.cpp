#include "keyboard/key_entry.h"

#include <algorithm>
#include <string>

#include "keyboard/key_names.h"
#include "pc/console.h"
#include "pc/keyboard_status.h"
#include "screen/installer_screen.h"

namespace keyboard {
namespace {

constexpr int kIndicatorColumn = 70;
constexpr char kDoubleRule = static_cast<char>(205);

void ShowMode(bool literal) {
  screen::WriteAt(literal ? "Literal" : "Command", 1, kIndicatorColumn, screen::Colours().text);
}

// Waits until a key is there, following the Scroll Lock state on the title
// row meanwhile; the state read last is the mode of that key. The state is
// read after the poll, so that chords standing before the key have acted.
bool AwaitKeyMode(int& shown) {
  for (;;) {
    const bool waiting = pc::console::KeyPressed();
    const bool literal = pc::ScrollLockState();
    if (shown != static_cast<int>(literal)) {
      ShowMode(literal);
      shown = static_cast<int>(literal);
    }
    if (waiting) return literal;
  }
}

void AppendExtended(std::string& keys) {
  const std::uint8_t scan = pc::console::ReadKey(0);
  if (keys.size() + 2 <= kMaxKeys) {
    keys += '\0';
    keys += static_cast<char>(scan);
  }
}

void AppendKey(std::string& keys, std::uint8_t key) {
  if (keys.size() < kMaxKeys) keys += static_cast<char>(key);
}

std::uint8_t UpperCase(std::uint8_t key) {
  return (key >= 'a' && key <= 'z') ? static_cast<std::uint8_t>(key - 32) : key;
}

// One key in command mode; true when it finishes the entry.
bool CommandKey(std::uint8_t key, std::string& keys, const std::string& saved, bool& quit) {
  const std::uint8_t u = UpperCase(key);
  switch (u) {
    case 0:
      AppendExtended(keys);
      return false;
    case 13:
      return true;
    case 8:
      if (!keys.empty()) keys.pop_back();
      // The 0 in front of a scan code goes with it.
      if (!keys.empty() && keys.back() == '\0') keys.pop_back();
      return false;
    case 'C':
      keys.clear();
      return false;
    case 'R':
      keys = saved;
      return false;
    case 27:
      quit = true;
      return true;
    default:
      break;
  }
  const bool ignored = (u >= 32 && u <= 47) || (u >= 58 && u <= 126) || u >= 128;
  if (!ignored) AppendKey(keys, key);
  return false;
}

}  // namespace

std::uint8_t FieldAttribute(const KeySlot& slot) {
  const screen::ColourSet& colours = screen::Colours();
  if (slot.conflict != 0) return colours.alert;
  if (slot.changed != 0) return colours.bright;
  return colours.text;
}

void ShowKeyField(std::uint8_t attribute, int row, const KeySlot& slot) {
  const int width = slot.last_column - slot.first_column + 1;
  if (width <= 0) return;
  std::string names = KeyNames(slot.keys);
  const int shown = std::min(width, static_cast<int>(names.size()));
  names.resize(static_cast<std::size_t>(width), ' ');
  screen::WriteAt(names, row, slot.first_column, attribute);
  pc::console::GoTo(std::min(80, slot.first_column + shown), row);
}

bool EnterKeySequence(int row, KeySlot& slot, bool& quit, const SequenceWatcher& watch) {
  quit = false;
  const std::string saved = slot.keys;
  int shown = -1;  // no mode shown yet
  for (;;) {
    // The watcher first, so that the cursor ends up behind the field's text.
    if (watch) watch(slot.keys);
    ShowKeyField(screen::Colours().field, row, slot);
    const bool literal = AwaitKeyMode(shown);
    // Without keys no mode can be left: the entry ends as Esc would end it.
    if (pc::console::InputEnded()) {
      quit = true;
      break;
    }
    const std::uint8_t key = pc::console::ReadKey(27);
    if (literal) {
      if (key == 0) {
        AppendExtended(slot.keys);
      } else {
        AppendKey(slot.keys, key);
      }
    } else if (CommandKey(key, slot.keys, saved, quit)) {
      break;
    }
  }
  screen::WriteAt(std::string(7, kDoubleRule), 1, kIndicatorColumn, screen::Colours().heading);
  return slot.keys != saved;
}

void WaitForKeystroke() {
  if (pc::console::ReadKey(13) == 0) pc::console::ReadKey(0);
}

}  // namespace keyboard

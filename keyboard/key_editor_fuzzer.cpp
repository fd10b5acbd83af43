// Feeds arbitrary keystrokes to fast entry, the full-screen key editor and the
// conflict check: every run ends, no slot grows past six bytes, the marks stay
// 0 or 1, the names stay, and the rebuilt list reads back as the table.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "keyboard/command_table.h"
#include "keyboard/conflict_check.h"
#include "keyboard/fast_entry.h"
#include "keyboard/full_screen_editor.h"
#include "keyboard/keyboard_layout.h"
#include "pc/console.h"
#include "pc/keystroke.h"
#include "pc/testing/fake_host.h"
#include "screen/installer_screen.h"

namespace {

bool SlotSound(const keyboard::KeySlot& slot) {
  return slot.keys.size() <= keyboard::kMaxKeys && slot.changed <= 1 && slot.conflict <= 1;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  pc::testing::FakeHost& host = pc::testing::ResetMachine();
  screen::ResetInstallerScreen();
  keyboard::ResetCommandTable();
  keyboard::CommandTable& commands = keyboard::Commands();
  // A few bindings to clash with, restore and page over.
  commands[0].primary.keys = "\x13";
  commands[0].secondary.keys = std::string("\0K", 2);
  commands[1].primary.keys = "\x04";
  commands[174].primary.keys = std::string("\0;", 2);
  commands[52].primary.keys = "\x0b" "B";
  keyboard::DefaultsCopy() = commands;

  // The first byte chooses fast entry; then 255 is the Scroll Lock chord, 0
  // an extended key with the next byte as its scan code, anything else a key.
  const bool fast_entry = size > 0 && (data[0] & 1) != 0;
  for (std::size_t i = 1; i < size; ++i) {
    if (data[i] == 255) {
      host.ScrollLock();
    } else if (data[i] == 0 && i + 1 < size) {
      host.Extended(data[++i]);
    } else {
      host.Keys(std::string(1, static_cast<char>(data[i])));
    }
  }
  host.End();

  if (fast_entry) keyboard::FastEntry();
  keyboard::FullScreenKeyEditor();
  keyboard::CheckConflicts();

  const int row = pc::console::WhereY();
  const int column = pc::console::WhereX();
  if (row < 1 || row > 25 || column < 1 || column > 80) std::abort();
  for (int code = 0; code < 256; ++code) {
    const keyboard::CommandEntry& entry = commands[static_cast<std::size_t>(code)];
    if (!SlotSound(entry.primary) || !SlotSound(entry.secondary)) std::abort();
    if (entry.name != keyboard::CommandName(static_cast<std::uint8_t>(code))) std::abort();
  }
  if (keyboard::RebuiltListSize(commands) <= 1024) {
    std::array<std::uint8_t, 1025> list{};
    keyboard::BuildCommandList(commands, list);
    keyboard::CommandTable reread;
    keyboard::InitCommandTable(reread);
    keyboard::ParseCommandList(list, reread);
    for (int code = 0; code <= keyboard::kLastConfigurable; ++code) {
      const auto c = static_cast<std::size_t>(code);
      // A secondary alone comes back as the primary.
      const std::string& first = commands[c].primary.keys.empty() ? commands[c].secondary.keys
                                                                    : commands[c].primary.keys;
      const std::string& second = commands[c].primary.keys.empty() ? std::string()
                                                                     : commands[c].secondary.keys;
      if (reread[c].primary.keys != first || reread[c].secondary.keys != second) std::abort();
    }
  }
  return 0;
}

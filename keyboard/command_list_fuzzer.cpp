// Feeds damaged list rooms to the command list check and parser: no read
// past the buffer, no slot above six bytes, and a sound list survives a
// rebuild and a second reading unchanged.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "keyboard/command_list_check.h"
#include "keyboard/command_table.h"
#include "keyboard/keyboard_layout.h"
#include "pc/testing/fake_host.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool machine = (pc::testing::ResetMachine(), true);
  (void)machine;
  // Two bytes of list size, then the list room.
  const std::uint16_t list_size =
      size >= 2 ? static_cast<std::uint16_t>(data[0] | (data[1] << 8)) : 1024;
  std::array<std::uint8_t, 1025> list{};
  if (size > 2) std::copy_n(data + 2, std::min<std::size_t>(size - 2, 1024), list.begin());

  const keyboard::ListProblem problem = keyboard::CheckCommandList(list.data(), list_size);
  keyboard::ResetCommandTable();
  keyboard::CommandTable& table = keyboard::Commands();
  keyboard::ParseCommandList(list, table);
  for (const keyboard::CommandEntry& entry : table) {
    if (entry.primary.keys.size() > keyboard::kMaxKeys) std::abort();
    if (entry.secondary.keys.size() > keyboard::kMaxKeys) std::abort();
    if (entry.primary.keys.empty() && !entry.secondary.keys.empty()) std::abort();
  }
  if (problem == keyboard::ListProblem::kEntryTooLong || problem == keyboard::ListProblem::kNoEnd) {
    return 0;
  }
  std::array<std::uint8_t, 1025> rebuilt{};
  keyboard::BuildCommandList(table, rebuilt);
  if (keyboard::RebuiltListSize(table) > 1025) std::abort();
  const keyboard::ListProblem again = keyboard::CheckCommandList(rebuilt.data(), 1024);
  if (again == keyboard::ListProblem::kEntryTooLong || again == keyboard::ListProblem::kNoEnd) std::abort();
  keyboard::CommandTable reread;
  keyboard::InitCommandTable(reread);
  keyboard::ParseCommandList(rebuilt, reread);
  for (int code = 0; code <= keyboard::kLastConfigurable; ++code) {
    const auto c = static_cast<std::size_t>(code);
    if (reread[c].primary.keys != table[c].primary.keys) std::abort();
    if (reread[c].secondary.keys != table[c].secondary.keys) std::abort();
  }
  return 0;
}

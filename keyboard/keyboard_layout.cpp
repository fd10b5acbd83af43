/*
 * Moves the command list between the executable, a shared buffer and the command table. Loading
 * checks the list before it fills the buffer and records the list's size and file offset; parsing
 * then spreads the entries over the table's slots. Writing goes the other way: it rebuilds the
 * list from the table, takes the write lock and writes as many bytes as the area allows. An entry
 * is a length byte, the keys and the command code, and a zero length ends the list.
 */
#include "keyboard/keyboard_layout.h"

#include <algorithm>
#include <string>
#include <vector>

#include "install_base/console_lines.h"
#include "install_base/editor_executable.h"
#include "install_base/write_lock.h"
#include "keyboard/command_list_check.h"
#include "screen/installer_screen.h"

namespace keyboard {
namespace {

constexpr std::string_view kMarker = "KEYBOARD INSTALLATION AREA";
constexpr std::uint16_t kLoadedBytes = 1026;  // list size word and list room

std::array<std::uint8_t, 1025> list_buffer{};
LoadedArea current_area;

void WarnThirdDefinition(const CommandEntry& entry) {
  const std::uint8_t text = screen::Colours().text;
  installer::ClearLineFrom(1, 1, text);
  screen::WriteAt("Warning: more than 2 definitions for command " + entry.name, 1, 1, text);
}

void AppendEntry(const std::string& keys, std::uint8_t code, std::array<std::uint8_t, 1025>& list,
                 std::size_t& p) {
  // An unbound slot must leave no entry, since its zero length would end the list for the parser.
  if (keys.empty()) return;
  // A list that does not fit is refused before it is written; what does not
  // fit here is never stored past the buffer.
  if (p + keys.size() + 2 > kListRoom) {
    // The position still advances, so the caller learns the real need, and later entries cannot
    // slip into the space left over.
    p += keys.size() + 2;
    return;
  }
  list[p] = static_cast<std::uint8_t>(keys.size());
  std::copy(keys.begin(), keys.end(), list.begin() + static_cast<std::ptrdiff_t>(p + 1));
  list[p + keys.size() + 1] = code;
  p += keys.size() + 2;
}

std::size_t ListBytes(const CommandTable& table) {
  std::size_t bytes = 0;
  for (int code = 0; code <= kLastConfigurable; ++code) {
    const CommandEntry& entry = table[static_cast<std::size_t>(code)];
    if (!entry.primary.keys.empty()) bytes += entry.primary.keys.size() + 2;
    if (!entry.secondary.keys.empty()) bytes += entry.secondary.keys.size() + 2;
  }
  return bytes;
}

}  // namespace

std::array<std::uint8_t, 1025>& ListBuffer() { return list_buffer; }

const LoadedArea& CurrentArea() { return current_area; }

LoadedArea LoadKeyboardArea() {
  std::vector<std::uint8_t> work(1027, 0);
  const std::uint32_t offset = installer::ReadArea(kMarker, work.data(), kLoadedBytes);
  if (offset == 0) installer::FatalError("Unable to locate keyboard installation area");
  // Low byte first: 0x00, 0x04 gives 1024.
  const auto list_size = static_cast<std::uint16_t>(work[0] | (work[1] << 8));
  if (list_size > kListRoom) {
    installer::FatalError("Command list is too large. QV.EXE may be corrupted.");
  }
  // Slots hold 6 bytes and the buffer 1025: a damaged list is refused before
  // anything reads it.
  const ListProblem problem = CheckCommandList(work.data() + 2, kListRoom);
  if (problem == ListProblem::kEntryTooLong || problem == ListProblem::kNoEnd) {
    installer::FatalError(std::string(DescribeListProblem(problem)) + " QV.EXE may be corrupted.");
  }
  std::copy(work.begin() + 2, work.end(), list_buffer.begin());
  list_buffer[kListRoom] = 0;
  // The list starts behind the two bytes of the size word.
  current_area = LoadedArea{list_size, offset + 2};
  return current_area;
}

void ParseCommandList(const std::array<std::uint8_t, 1025>& list, CommandTable& table) {
  std::size_t p = 0;
  while (p < kListRoom) {
    const std::size_t length = list[p];
    // The code byte must lie inside the room: six keys at 1016 put it at 1023, the last position
    // that passes.
    if (length == 0 || length > kMaxKeys || p + length + 1 >= kListRoom) return;
    CommandEntry& entry = table[list[p + length + 1]];
    const std::string keys(list.begin() + static_cast<std::ptrdiff_t>(p + 1),
                           list.begin() + static_cast<std::ptrdiff_t>(p + 1 + length));
    // Filled slots are kept, so the table has to start empty; parsing the same list twice would
    // copy primaries into free secondaries.
    if (entry.primary.keys.empty()) {
      entry.primary.keys = keys;
    } else if (entry.secondary.keys.empty()) {
      entry.secondary.keys = keys;
    } else {
      WarnThirdDefinition(entry);
    }
    p += length + 2;
  }
}

std::size_t RebuiltListSize(const CommandTable& table) { return ListBytes(table) + 1; }

std::size_t BuildCommandList(const CommandTable& table, std::array<std::uint8_t, 1025>& list) {
  list.fill(0);
  std::size_t p = 0;
  for (int code = 0; code <= kLastConfigurable; ++code) {
    const CommandEntry& entry = table[static_cast<std::size_t>(code)];
    AppendEntry(entry.primary.keys, static_cast<std::uint8_t>(code), list, p);
    AppendEntry(entry.secondary.keys, static_cast<std::uint8_t>(code), list, p);
  }
  list[kListRoom] = 0;
  // Not the same count as RebuiltListSize: two one-key entries give 10 here and 7 there.
  return p + 4;
}

void WriteKeyboardArea(const CommandTable& table, std::array<std::uint8_t, 1025>& list,
                       const LoadedArea& area) {
  BuildCommandList(table, list);
  installer::LockForWriting();
  // Writes the zeros behind the list too, which removes old entries up to the stored size.
  if (!installer::WriteArea(area.list_offset, list.data(), area.list_size)) {
    installer::FatalError("Error writing to keyboard installation area");
  }
}

void ResetKeyboardLayout() {
  list_buffer.fill(0);
  current_area = LoadedArea{};
}

}  // namespace keyboard

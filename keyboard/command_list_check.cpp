/*
 * Walks a command list by its length bytes alone, without looking at keys or codes, and puts the
 * problem found into words.
 */
#include "keyboard/command_list_check.h"

#include "keyboard/command_table.h"

namespace keyboard {

// For the bytes 2, two keys, a code and 0, p goes from 0 to 4; the list needs 5 bytes, so a
// list_size of 4 gives kTooLongForSize.
ListProblem CheckCommandList(const std::uint8_t* room, std::uint16_t list_size) {
  std::size_t p = 0;
  // Position kListRoom is the zero the list buffer always holds behind the room.
  while (p < kListRoom && room[p] != 0) {
    const std::size_t length = room[p];
    if (length > kMaxKeys) return ListProblem::kEntryTooLong;
    p += length + 2;
  }
  // An entry of length 6 starting at 1020 moves p to 1028, past the room.
  if (p > kListRoom) return ListProblem::kNoEnd;
  if (p + 1 > list_size) return ListProblem::kTooLongForSize;
  return ListProblem::kNone;
}

std::string_view DescribeListProblem(ListProblem problem) {
  switch (problem) {
    case ListProblem::kNone:
      return "The command list is sound.";
    case ListProblem::kEntryTooLong:
      return "A key sequence in the command list exceeds 6 bytes.";
    case ListProblem::kNoEnd:
      return "The command list has no end within its 1024 bytes.";
    case ListProblem::kTooLongForSize:
      return "The command list is longer than its list size.";
  }
  return "The command list is damaged.";
}

}  // namespace keyboard

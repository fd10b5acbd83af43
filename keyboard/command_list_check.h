// Whether a list room holds a well-formed command list: entries of length
// 1-6, sequence and command code, ended by a zero length byte inside the
// 1024 bytes and within the list size.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace keyboard {

enum class ListProblem { kNone, kEntryTooLong, kNoEnd, kTooLongForSize };

inline constexpr std::size_t kListRoom = 1024;

// room points to the 1024 bytes of list room. kTooLongForSize: the list and
// its closing zero need more bytes than list_size (the editor reads only
// those); the list itself is sound.
ListProblem CheckCommandList(const std::uint8_t* room, std::uint16_t list_size);

// A sentence naming the problem, for a message; short enough to leave room
// on its line for a note about the executable.
std::string_view DescribeListProblem(ListProblem problem);

}  // namespace keyboard

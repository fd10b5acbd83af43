// Which letter keys touch on a keyboard, from its rows of keys: a slip of
// the finger gives one of these.
#pragma once
#include <array>
#include <bitset>
#include <span>
#include <string_view>

namespace dictionary_tool::suggest {

class KeyboardNeighbours {
 public:
  // Rows top first; each row lies half a key to the right of the one above.
  explicit KeyboardNeighbours(std::span<const std::string_view> rows);
  bool Near(char a, char b) const { return near_[static_cast<unsigned char>(a)][static_cast<unsigned char>(b)]; }

 private:
  std::array<std::bitset<256>, 256> near_{};
};

}  // namespace dictionary_tool::suggest

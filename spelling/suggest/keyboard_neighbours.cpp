#include "spelling/suggest/keyboard_neighbours.h"

#include <cstddef>

namespace dictionary_tool::suggest {

KeyboardNeighbours::KeyboardNeighbours(std::span<const std::string_view> rows) {
  const auto link = [&](char a, char b) {
    near_[static_cast<unsigned char>(a)][static_cast<unsigned char>(b)] = true;
    near_[static_cast<unsigned char>(b)][static_cast<unsigned char>(a)] = true;
  };
  for (std::size_t r = 0; r < rows.size(); ++r) {
    const std::string_view row = rows[r];
    for (std::size_t c = 0; c < row.size(); ++c) {
      if (c + 1 < row.size()) link(row[c], row[c + 1]);
      // The key below-left and below-right of key c are c - 1 and c of the
      // next row.
      if (r + 1 < rows.size()) {
        const std::string_view below = rows[r + 1];
        if (c < below.size()) link(row[c], below[c]);
        if (c >= 1 && c - 1 < below.size()) link(row[c], below[c - 1]);
      }
    }
  }
}

}  // namespace dictionary_tool::suggest

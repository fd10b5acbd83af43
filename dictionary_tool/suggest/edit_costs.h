// What each slip costs in the weighted edit distance between a typed word
// and a dictionary word, in hundredths of an ordinary edit: the slips people
// make most (a doubled letter, two letters swapped, a neighbouring key, a
// letter without its accent, one vowel for another) cost less, so that the
// word they most likely meant comes first.
#pragma once
#include <array>
#include <cstdint>

#include "dictionary_tool/suggest/keyboard_neighbours.h"
#include "dictionary_tool/suggest/language.h"

namespace dictionary_tool::suggest {

inline constexpr int kEditCost = 100;

class EditCosts {
 public:
  explicit EditCosts(const Language& language);

  // The dictionary word has `wanted` where the typed word has `typed`.
  int Substitute(char typed, char wanted) const {
    return substitute_[static_cast<unsigned char>(typed)][static_cast<unsigned char>(wanted)];
  }
  // The typed word has `typed` too many, between `before` and `after` (0
  // at either end).
  int Delete(char typed, char before, char after) const;
  // The typed word lacks `wanted`, which in the dictionary word follows
  // `before` (0 at the start).
  int Insert(char wanted, char before) const;
  int Transpose() const { return 70; }

 private:
  KeyboardNeighbours keys_;
  std::array<std::array<std::uint8_t, 256>, 256> substitute_{};
};

}  // namespace dictionary_tool::suggest

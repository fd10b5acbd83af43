// What each slip costs in the weighted edit distance between a typed word
// and a dictionary word, in hundredths of an ordinary edit: the slips people
// make most (a doubled letter, two letters swapped, a neighbouring key, a
// letter without its accent, one vowel for another, a letter left out) cost
// less, so that the word they most likely meant comes first.
#pragma once
#include <algorithm>
#include <array>
#include <cstdint>

#include "spelling/suggest/keyboard_neighbours.h"
#include "spelling/suggest/language.h"

namespace dictionary_tool::suggest {

inline constexpr int kEditCost = 100;

struct SlipCosts {
  int accent = 30;           // the same letter with or without its accent
  int neighbour_key = 80;    // the key beside the right one
  int vowel = 80;            // one vowel for another
  int other_letter = kEditCost;
  int doubled_extra = 50;    // a letter typed twice
  int neighbour_extra = 70;  // a key beside the letter before or after hit too
  int other_extra = 90;
  int doubled_missing = 50;  // a doubled letter typed once
  int other_missing = 70;    // a letter left out
  int swap = 70;             // two letters swapped
};
// Every edit alike: for keys, whose symbols are sounds, not keys.
inline constexpr SlipCosts kPlainEdits{kEditCost, kEditCost, kEditCost, kEditCost, kEditCost,
                                       kEditCost, kEditCost, kEditCost, kEditCost, kEditCost};

class EditCosts {
 public:
  EditCosts(const Language& language, const SlipCosts& slips);

  // The dictionary word has `wanted` where the typed word has `typed`.
  int Substitute(char typed, char wanted) const {
    return substitute_[static_cast<unsigned char>(typed)][static_cast<unsigned char>(wanted)];
  }
  // The typed word has `typed` too many, between `before` and `after` (0
  // at either end).
  int Delete(char typed, char before, char after) const;
  // The typed word lacks `wanted`, which in the dictionary word follows
  // `before` (0 at the start).
  int Insert(char wanted, char before) const {
    return wanted == before ? slips_.doubled_missing : slips_.other_missing;
  }
  int Transpose() const { return slips_.swap; }
  int CheapestInsertOrDelete() const {
    return std::min({slips_.doubled_extra, slips_.neighbour_extra, slips_.other_extra, slips_.doubled_missing,
                     slips_.other_missing});
  }

 private:
  SlipCosts slips_;
  KeyboardNeighbours keys_;
  std::array<std::array<std::uint8_t, 256>, 256> substitute_{};
};

}  // namespace dictionary_tool::suggest

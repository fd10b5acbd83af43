// The order of the suggestions: how far the spelling is (the weighted edit
// distance) and how far the sound is (the distance of the sounds-like keys),
// weighed together.
#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

namespace dictionary_tool::suggest {

struct Ranked {
  std::uint32_t word;
  int spelling;  // weighted edit distance
  int sound;     // edits between the sounds-like keys
  int score;
  int length_gap;  // letters more or fewer than typed
};

// Edits between two keys (a swap counts as one), at most `cap`.
int KeyDistance(std::string_view a, std::string_view b, int cap);

int Score(int spelling, int sound);

// Best first: lowest score, then the nearer spelling, then the length
// nearer the typed word's, then the word's order.
void SortRanked(std::vector<Ranked>& ranked);

}  // namespace dictionary_tool::suggest

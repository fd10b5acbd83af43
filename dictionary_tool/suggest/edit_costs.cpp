/*
 * Prices single slips for a weighted distance: the constructor fills a table for all byte pairs,
 * which Substitute reads, while Delete and Insert weigh the neighbouring letters at each call.
 */
#include "dictionary_tool/suggest/edit_costs.h"

#include "dictionary/word_coding.h"

namespace dictionary_tool::suggest {
namespace {

bool IsVowel(char c) {
  const char f = dictionary::FoldLetter(c);
  return f == 'a' || f == 'e' || f == 'i' || f == 'o' || f == 'u' || f == 'y';
}

bool IsLetter(char c) {
  const char f = dictionary::FoldLetter(c);
  return f >= 'a' && f <= 'z';
}

}  // namespace

EditCosts::EditCosts(const Language& language) : keys_(language.keyboard_rows) {
  for (int a = 0; a < 256; ++a) {
    for (int b = 0; b < 256; ++b) {
      const char x = static_cast<char>(a), y = static_cast<char>(b);
      int cost = kEditCost;
      // The cheapest case is tested first, so a pair that is both an accent variant and a
      // neighbouring key costs 30, not 75.
      if (a == b) {
        cost = 0;
      } else if (IsLetter(x) && dictionary::FoldLetter(x) == dictionary::FoldLetter(y)) {
        cost = 30;  // the same letter with or without its accent
      } else if (keys_.Near(x, y)) {
        cost = 75;
      } else if (IsVowel(x) && IsVowel(y)) {
        cost = 75;
      }
      // No cost exceeds kEditCost, 100, so a byte holds it.
      substitute_[a][b] = static_cast<std::uint8_t>(cost);
    }
  }
}

int EditCosts::Delete(char typed, char before, char after) const {
  if (typed == before) return 50;  // a letter typed twice
  // A 0 marks the word's end, not a key, so it is kept from the lookup.
  if ((before != 0 && keys_.Near(typed, before)) || (after != 0 && keys_.Near(typed, after))) return 80;
  return kEditCost;
}

int EditCosts::Insert(char wanted, char before) const {
  if (wanted == before) return 50;  // a doubled letter typed once
  return kEditCost;
}

}  // namespace dictionary_tool::suggest

/*
 * Works out the cost of every pair of bytes once, in the constructor, so that Substitute is a mere
 * table look-up. Delete depends on the letters around and is priced at each call.
 */
#include "spelling/suggest/edit_costs.h"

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

EditCosts::EditCosts(const Language& language, const SlipCosts& slips) : slips_(slips), keys_(language.keyboard_rows) {
  for (int a = 0; a < 256; ++a) {
    for (int b = 0; b < 256; ++b) {
      const char x = static_cast<char>(a), y = static_cast<char>(b);
      // The first match wins: with the default costs an "e" for an accented "e" is 30, though both
      // are vowels.
      int cost = slips.other_letter;
      if (a == b) {
        cost = 0;
      } else if (IsLetter(x) && dictionary::FoldLetter(x) == dictionary::FoldLetter(y)) {
        cost = slips.accent;
      } else if (keys_.Near(x, y)) {
        cost = slips.neighbour_key;
      } else if (IsVowel(x) && IsVowel(y)) {
        cost = slips.vowel;
      }
      // Costs must stay within 0 to 255 to fit the table.
      substitute_[a][b] = static_cast<std::uint8_t>(cost);
    }
  }
}

int EditCosts::Delete(char typed, char before, char after) const {
  if (typed == before) return slips_.doubled_extra;
  // 0 marks a word's end, not a key.
  if ((before != 0 && keys_.Near(typed, before)) || (after != 0 && keys_.Near(typed, after)))
    return slips_.neighbour_extra;
  return slips_.other_extra;
}

}  // namespace dictionary_tool::suggest

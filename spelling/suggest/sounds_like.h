// A spelling turned into how it sounds, roughly: the consonant sounds by the
// language's rules, a single mark for a vowel at the start and no other
// vowels, repeats made one. Words that sound alike share their key however
// far apart their spellings are (fonetic, phonetic).
#pragma once
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "spelling/suggest/language.h"

namespace dictionary_tool::suggest {

class SoundsLike {
 public:
  explicit SoundsLike(const Language& language);
  std::string Key(std::string_view word) const;
  // The key after what `to` holds (one buffer for many keys, no block each).
  void AppendKey(std::string_view word, std::string& to) const;

 private:
  // The rules by the first character they match, in the language's order.
  std::array<std::vector<const SoundRule*>, 256> rules_;
  // Where no rule applies: whether a character is a vowel, else its sound.
  std::array<bool, 256> vowel_{};
  std::array<char, 256> sound_{};
};

std::string SoundsLikeKey(const Language& language, std::string_view word);

}  // namespace dictionary_tool::suggest

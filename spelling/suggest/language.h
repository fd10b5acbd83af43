// What the engine knows of a language, as data: the keyboard its writers
// type on, the rules that turn a spelling into a sounds-like key, and how
// its words join into compounds. When no name tells the language of a
// dictionary, the letters its words use do.
#pragma once
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "spelling/suggest/word_list.h"

namespace dictionary_tool::suggest {

enum class RulePlace { kAnywhere, kStart, kEnd, kNotStart };

// Where `from` stands in a word (and, when `next` is not empty, is followed
// by one of its characters), the key gets `to`.
struct SoundRule {
  std::string_view from;
  std::string_view next;
  RulePlace place;
  std::string_view to;
};

// How words join into new ones: parts that are dictionary words, each at
// least `shortest_part` letters, side by side or with one of the linking
// letters between two of them; the last part as inflected as any word.
// No parts (English): words do not join.
struct CompoundRules {
  std::size_t shortest_part = 0;
  std::size_t most_parts = 0;
  std::span<const std::string_view> linking;
};

struct Language {
  std::string_view name;
  // Rows of letter keys, top row first, as code page 865 bytes.
  std::span<const std::string_view> keyboard_rows;
  // Tried in order at each position; the first that applies is taken.
  std::span<const SoundRule> sound_rules;
  CompoundRules compounds;
};

const Language& English();
const Language& Norwegian();
const Language& German();
const Language& Danish();

// Norwegian when the words use æ, ø or å, German for ä, ö, ü or ß, else
// English (whose rules are only a refinement: every other part of the
// search serves any language).
class LanguageGuess {
 public:
  void Add(std::string_view word);
  // The counts of another share of the words.
  void Merge(const LanguageGuess& other);
  const Language& Best() const;

 private:
  std::size_t words_ = 0, norwegian_ = 0, german_ = 0;
};
const Language& GuessLanguage(const WordList& words);
// "en", "no", "da", "de"; nullptr for another name (the names and tags
// users give are those of spelling/language_tags.h).
const Language* LanguageNamed(std::string_view name);

}  // namespace dictionary_tool::suggest

// What suggestions know of a language, as data: the keyboard its writers
// type on and the rules that turn a spelling into a sounds-like key. The
// language of a dictionary is told by the letters its words use.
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

struct Language {
  std::string_view name;
  // Rows of letter keys, top row first, as code page 865 bytes.
  std::span<const std::string_view> keyboard_rows;
  // Tried in order at each position; the first that applies is taken.
  std::span<const SoundRule> sound_rules;
};

const Language& English();
const Language& Norwegian();
const Language& German();

// Norwegian when the words use æ, ø or å, German for ä, ö, ü or ß, else
// English (whose rules are only a refinement: every other part of the
// search serves any language).
const Language& GuessLanguage(const WordList& words);
// "en", "no", "de"; nullptr for another name.
const Language* LanguageNamed(std::string_view name);

}  // namespace dictionary_tool::suggest

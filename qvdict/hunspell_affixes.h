// What a Hunspell affix file says of a language beyond its letters: the
// keyboard's rows (KEY), the spellings of its letters on a keyboard
// without them (REP), and letters that stand for one another (MAP).
#pragma once
#include <span>
#include <string_view>

namespace dictionary_tool {

struct Replacement {
  std::string_view from;  // UTF-8
  std::string_view to;
};

struct HunspellLanguage {
  std::string_view keyboard;  // KEY: rows of keys, "|" between them, UTF-8
  std::span<const Replacement> replacements;
  std::span<const std::string_view> maps;  // each a group of letters
};

// "no" (Norwegian and Danish), "de" or "en" (also for any other name).
const HunspellLanguage& HunspellLanguageNamed(std::string_view name);

}  // namespace dictionary_tool

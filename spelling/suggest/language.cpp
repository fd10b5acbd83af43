#include "spelling/suggest/language.h"

#include <array>
#include <cstdint>

namespace dictionary_tool::suggest {
namespace {

using P = RulePlace;

// Code page 865: \x86 å, \x91 æ, \x9B ø, \x84 ä, \x94 ö, \x81 ü, \xE1 ß.
constexpr std::array<std::string_view, 3> kUsKeys{"qwertyuiop", "asdfghjkl", "zxcvbnm"};
constexpr std::array<std::string_view, 3> kNorwegianKeys{"qwertyuiop\x86", "asdfghjkl\x9B\x91", "zxcvbnm"};
constexpr std::array<std::string_view, 3> kDanishKeys{"qwertyuiop\x86", "asdfghjkl\x91\x9B", "zxcvbnm"};
constexpr std::array<std::string_view, 3> kGermanKeys{"qwertzuiop\x81", "asdfghjkl\x94\x84", "yxcvbnm"};

// Keys of English spellings: consonant sounds kept, vowels left to the
// spelling itself (see SoundsLikeKey).
constexpr std::array kEnglishRules{
    SoundRule{"psych", "", P::kStart, "sk"}, SoundRule{"chr", "", P::kAnywhere, "kr"},
    SoundRule{"chl", "", P::kAnywhere, "kl"}, SoundRule{"ght", "", P::kAnywhere, "t"},
    SoundRule{"tch", "", P::kAnywhere, "x"},  SoundRule{"sch", "", P::kAnywhere, "sk"},
    SoundRule{"tion", "", P::kAnywhere, "xn"}, SoundRule{"sion", "", P::kAnywhere, "xn"},
    SoundRule{"cia", "", P::kAnywhere, "x"},  SoundRule{"ph", "", P::kAnywhere, "f"},
    SoundRule{"gh", "", P::kAnywhere, ""},    SoundRule{"ck", "", P::kAnywhere, "k"},
    SoundRule{"sh", "", P::kAnywhere, "x"},   SoundRule{"ch", "", P::kAnywhere, "x"},
    SoundRule{"th", "", P::kAnywhere, "0"},   SoundRule{"wh", "", P::kStart, "w"},
    SoundRule{"kn", "", P::kStart, "n"},      SoundRule{"gn", "", P::kStart, "n"},
    SoundRule{"wr", "", P::kStart, "r"},      SoundRule{"ps", "", P::kStart, "s"},
    SoundRule{"x", "", P::kStart, "s"},       SoundRule{"dg", "eiy", P::kAnywhere, "j"},
    SoundRule{"c", "eiy", P::kAnywhere, "s"}, SoundRule{"g", "eiy", P::kAnywhere, "j"},
    SoundRule{"c", "", P::kAnywhere, "k"},    SoundRule{"q", "", P::kAnywhere, "k"},
    SoundRule{"x", "", P::kAnywhere, "ks"},   SoundRule{"z", "", P::kAnywhere, "s"},
    SoundRule{"v", "", P::kAnywhere, "f"},    SoundRule{"h", "", P::kNotStart, ""},
};

constexpr std::array kNorwegianRules{
    SoundRule{"skj", "", P::kAnywhere, "x"},     SoundRule{"sch", "", P::kAnywhere, "x"},
    SoundRule{"sj", "", P::kAnywhere, "x"},      SoundRule{"sk", "iy\x9B", P::kAnywhere, "x"},
    SoundRule{"kj", "", P::kAnywhere, "c"},      SoundRule{"tj", "", P::kAnywhere, "c"},
    SoundRule{"k", "iy", P::kStart, "c"},        SoundRule{"gj", "", P::kAnywhere, "j"},
    SoundRule{"hj", "", P::kStart, "j"},         SoundRule{"lj", "", P::kStart, "j"},
    SoundRule{"g", "iy", P::kStart, "j"},        SoundRule{"hv", "", P::kStart, "v"},
    SoundRule{"ph", "", P::kAnywhere, "f"},      SoundRule{"ck", "", P::kAnywhere, "k"},
    SoundRule{"th", "", P::kAnywhere, "t"},      SoundRule{"ch", "", P::kAnywhere, "k"},
    SoundRule{"c", "eiy", P::kAnywhere, "s"},    SoundRule{"c", "", P::kAnywhere, "k"},
    SoundRule{"q", "", P::kAnywhere, "k"},       SoundRule{"x", "", P::kAnywhere, "ks"},
    SoundRule{"z", "", P::kAnywhere, "s"},       SoundRule{"w", "", P::kAnywhere, "v"},
    SoundRule{"nd", "", P::kEnd, "n"},           SoundRule{"ld", "", P::kEnd, "l"},
    SoundRule{"h", "", P::kNotStart, ""},
};

constexpr std::array kGermanRules{
    SoundRule{"tsch", "", P::kAnywhere, "x"}, SoundRule{"sch", "", P::kAnywhere, "x"},
    SoundRule{"ch", "", P::kAnywhere, "x"},   SoundRule{"ck", "", P::kAnywhere, "k"},
    SoundRule{"ph", "", P::kAnywhere, "f"},   SoundRule{"th", "", P::kAnywhere, "t"},
    SoundRule{"dt", "", P::kAnywhere, "t"},   SoundRule{"tz", "", P::kAnywhere, "s"},
    SoundRule{"qu", "", P::kAnywhere, "kv"},  SoundRule{"sp", "", P::kStart, "xp"},
    SoundRule{"st", "", P::kStart, "xt"},     SoundRule{"v", "", P::kAnywhere, "f"},
    SoundRule{"w", "", P::kAnywhere, "v"},    SoundRule{"z", "", P::kAnywhere, "s"},
    SoundRule{"\xE1", "", P::kAnywhere, "s"}, SoundRule{"x", "", P::kAnywhere, "ks"},
    SoundRule{"c", "", P::kAnywhere, "k"},    SoundRule{"q", "", P::kAnywhere, "k"},
    SoundRule{"d", "", P::kEnd, "t"},         SoundRule{"h", "", P::kNotStart, ""},
};

// The limits were chosen on the words of real text (bench/real_words.sh):
// parts of three letters let many slips through as two words (nøkk + ever
// + dier), and a third part lets more through than it brings compounds (a
// long first part is often a stored compound itself: datamaskin + skjermen).
constexpr std::array<std::string_view, 2> kNordicLinking{"s", "e"};
constexpr std::array<std::string_view, 6> kGermanLinking{"s", "es", "n", "en", "er", "e"};
constexpr CompoundRules kNordicCompounds{4, 2, kNordicLinking};
constexpr CompoundRules kGermanCompounds{4, 2, kGermanLinking};

const Language kEnglish{"en", kUsKeys, kEnglishRules, {}};
const Language kNorwegian{"no", kNorwegianKeys, kNorwegianRules, kNordicCompounds};
// Danish is spelt close enough to Norwegian for the same sounds-like keys.
const Language kDanish{"da", kDanishKeys, kNorwegianRules, kNordicCompounds};
const Language kGerman{"de", kGermanKeys, kGermanRules, kGermanCompounds};

}  // namespace

const Language& English() { return kEnglish; }
const Language& Norwegian() { return kNorwegian; }
const Language& German() { return kGerman; }
const Language& Danish() { return kDanish; }

namespace {

// The letters a guess counts, by the language they tell.
constexpr std::uint8_t kNorwegianLetter = 1, kGermanLetter = 2;
constexpr std::array<std::uint8_t, 256> kTellingLetters = [] {
  std::array<std::uint8_t, 256> t{};
  for (const int c : {0x86, 0x91, 0x9B}) t[c] = kNorwegianLetter;
  for (const int c : {0x84, 0x94, 0x81, 0xE1}) t[c] = kGermanLetter;
  return t;
}();

}  // namespace

void LanguageGuess::Add(std::string_view word) {
  // Words holding the letters, each counted once.
  std::uint8_t seen = 0;
  for (const char c : word) seen |= kTellingLetters[static_cast<unsigned char>(c)];
  ++words_;
  norwegian_ += (seen & kNorwegianLetter) != 0 ? 1 : 0;
  german_ += (seen & kGermanLetter) != 0 ? 1 : 0;
}

void LanguageGuess::Merge(const LanguageGuess& other) {
  words_ += other.words_;
  norwegian_ += other.norwegian_;
  german_ += other.german_;
}

const Language& LanguageGuess::Best() const {
  // A few borrowed words (smörgåsbord, über) do not make a language: in
  // the language's own dictionaries a good part of the words have them.
  const std::size_t least = words_ / 50 + 1;
  if (norwegian_ >= least && norwegian_ >= german_) return kNorwegian;
  if (german_ >= least) return kGerman;
  return kEnglish;
}

const Language& GuessLanguage(const WordList& words) {
  LanguageGuess guess;
  for (std::size_t i = 0; i < words.size(); ++i) guess.Add(words[i]);
  return guess.Best();
}

const Language* LanguageNamed(std::string_view name) {
  if (name == "en") return &kEnglish;
  if (name == "no") return &kNorwegian;
  if (name == "da") return &kDanish;
  if (name == "de") return &kGerman;
  return nullptr;
}

}  // namespace dictionary_tool::suggest

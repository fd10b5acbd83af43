/*
 * Turns a word into its key in one pass from left to right. The constructor sorts the language's
 * rules by first byte and works out a fallback sound for every byte; AppendKey tries the rules at
 * each position and falls back on those tables.
 */
#include "spelling/suggest/sounds_like.h"

#include <cstring>

#include "dictionary/word_coding.h"

namespace dictionary_tool::suggest {
namespace {

bool RuleApplies(const SoundRule& rule, std::string_view word, std::size_t at) {
  const std::size_t end = at + rule.from.size();
  if (end > word.size() || std::memcmp(word.data() + at, rule.from.data(), rule.from.size()) != 0) return false;
  switch (rule.place) {
    case RulePlace::kStart: if (at != 0) return false; break;
    case RulePlace::kNotStart: if (at == 0) return false; break;
    case RulePlace::kEnd: if (end != word.size()) return false; break;
    case RulePlace::kAnywhere: break;
  }
  // A rule with `next` needs a character after the match, so it fails at the end of the word.
  if (!rule.next.empty() && (end >= word.size() || rule.next.find(word[end]) == std::string_view::npos)) return false;
  return true;
}

bool IsVowel(char folded) {
  return folded == 'a' || folded == 'e' || folded == 'i' || folded == 'o' || folded == 'u' || folded == 'y';
}

}  // namespace

SoundsLike::SoundsLike(const Language& language) {
  // The pointers lead into the language's own rules, which must outlive this object; `from` must
  // not be empty.
  for (const SoundRule& r : language.sound_rules) rules_[static_cast<unsigned char>(r.from.front())].push_back(&r);
  for (std::size_t b = 0; b < 256; ++b) {
    const char c = static_cast<char>(b);
    const char folded = dictionary::FoldLetter(c);
    vowel_[b] = IsVowel(folded);
    sound_[b] = folded >= 'a' && folded <= 'z' ? folded : c;
  }
}

std::string SoundsLikeKey(const Language& language, std::string_view word) { return SoundsLike(language).Key(word); }

std::string SoundsLike::Key(std::string_view word) const {
  std::string key;
  AppendKey(word, key);
  return key;
}

void SoundsLike::AppendKey(std::string_view word, std::string& key) const {
  const std::size_t start = key.size();
  // A doubled letter sounds once; the same consonant on both sides of a
  // vowel twice.
  bool vowel_between = false;
  const auto put = [&](char c) {
    // Looks back no further than `start`, so a key already in the buffer does not swallow this
    // one's first sound.
    if (key.size() == start || key.back() != c || vowel_between) key += c;
    vowel_between = false;
  };
  for (std::size_t i = 0; i < word.size();) {
    const SoundRule* rule = nullptr;
    for (const SoundRule* r : rules_[static_cast<unsigned char>(word[i])]) {
      if (RuleApplies(*r, word, i)) {
        rule = r;
        break;
      }
    }
    if (rule != nullptr) {
      for (const char c : rule->to) put(c);
      i += rule->from.size();
      continue;
    }
    const auto b = static_cast<unsigned char>(word[i]);
    if (vowel_[b]) {
      if (i == 0) put('*');
      // Set after put, which clears it: without rules "abba" gives "*b", but "tot" gives "tt".
      vowel_between = true;
    } else {
      put(sound_[b]);
    }
    ++i;
  }
}

}  // namespace dictionary_tool::suggest

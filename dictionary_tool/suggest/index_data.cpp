/*
 * Builds the lookups by spelling and by sound: the words and their trie first, then the words
 * grouped under their sound keys, with a second trie over those keys.
 */
#include "dictionary_tool/suggest/index_data.h"

#include <algorithm>
#include <utility>

#include "dictionary_tool/suggest/sounds_like.h"

namespace dictionary_tool::suggest {

IndexData::IndexData(std::vector<std::string> sorted_words, const Language& lang)
    : words(std::move(sorted_words)),
      trie(BuildWordTrie(words)),
      language(lang),
      typing(lang, SlipCosts{}),
      plain(lang, kPlainEdits) {
  std::vector<std::pair<std::string, std::uint32_t>> sounds;
  sounds.reserve(words.size());
  for (std::size_t i = 0; i < words.size(); ++i)
    sounds.emplace_back(SoundsLikeKey(language, words[i]), static_cast<std::uint32_t>(i));
  // Equal keys must lie together for the grouping below: words 0, 1, 2 with keys B, A, B give keys
  // A, B, key_start 0, 1, 3 and key_words 1, 0, 2.
  std::sort(sounds.begin(), sounds.end());
  key_of.resize(words.size());
  key_words.reserve(words.size());
  for (std::size_t i = 0; i < sounds.size(); ++i) {
    if (keys.empty() || sounds[i].first != keys.back()) {
      key_start.push_back(static_cast<std::uint32_t>(key_words.size()));
      keys.push_back(std::move(sounds[i].first));
    }
    key_of[sounds[i].second] = static_cast<std::uint32_t>(keys.size() - 1);
    key_words.push_back(sounds[i].second);
  }
  // A closing entry, so the last key's words also end at key_start[k + 1].
  key_start.push_back(static_cast<std::uint32_t>(key_words.size()));
  key_trie = BuildWordTrie(keys);
}

}  // namespace dictionary_tool::suggest

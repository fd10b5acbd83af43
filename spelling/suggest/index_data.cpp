#include "spelling/suggest/index_data.h"

#include <algorithm>
#include <utility>

#include "spelling/suggest/sounds_like.h"

namespace dictionary_tool::suggest {

IndexData::IndexData(const WordList& given)
    : words(given.SortedUnique()),
      trie(BuildWordTrie(words)),
      language(GuessLanguage(words)),
      sounds_like(language),
      typing(language, SlipCosts{}),
      plain(language, kPlainEdits) {
  WordList all_keys;
  for (std::size_t i = 0; i < words.size(); ++i) all_keys.Add(sounds_like.Key(words[i]));
  const std::vector<std::uint32_t> order = all_keys.Order();
  key_of.resize(words.size());
  key_words.reserve(words.size());
  for (std::size_t k = 0; k < order.size(); ++k) {
    const std::uint32_t w = order[k];
    if (k == 0 || all_keys[w] != all_keys[order[k - 1]]) {
      key_start.push_back(static_cast<std::uint32_t>(key_words.size()));
      keys.Add(all_keys[w]);
    }
    key_of[w] = static_cast<std::uint32_t>(keys.size() - 1);
    key_words.push_back(w);
  }
  key_start.push_back(static_cast<std::uint32_t>(key_words.size()));
  key_trie = BuildWordTrie(keys);
}

}  // namespace dictionary_tool::suggest

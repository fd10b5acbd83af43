#include "dictionary_tool/suggest/index_data.h"

#include <algorithm>

#include "dictionary_tool/suggest/sounds_like.h"

namespace dictionary_tool::suggest {

IndexData::IndexData(std::vector<std::string> sorted_words, const Language& lang)
    : words(std::move(sorted_words)), trie(BuildWordTrie(words)), language(lang), costs(lang) {
  sounds.reserve(words.size());
  for (std::size_t i = 0; i < words.size(); ++i)
    sounds.emplace_back(SoundsLikeKey(language, words[i]), static_cast<std::uint32_t>(i));
  std::sort(sounds.begin(), sounds.end());
}

}  // namespace dictionary_tool::suggest

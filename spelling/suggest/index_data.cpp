#include "spelling/suggest/index_data.h"

#include <algorithm>
#include <utility>

#include "spelling/suggest/sounds_like.h"

namespace dictionary_tool::suggest {

namespace {

// The letter tree and the language, side by side when shared (the language
// is a count over all the words, on one thread).
const Language& TreeAndLanguage(const WordList& words, const WordList::Share& share, WordTrie& trie) {
  if (!share) {
    trie = BuildWordTrie(words);
    return GuessLanguage(words);
  }
  const Language* language = nullptr;
  share(2, [&](std::size_t job) {
    if (job == 0) {
      language = &GuessLanguage(words);
    } else {
      trie = BuildWordTrie(words, share);
    }
  });
  return *language;
}

}  // namespace

IndexData::IndexData(const WordList& given, const WordList::Share& share)
    : words(given.SortedUnique(share)),
      language(TreeAndLanguage(words, share, trie)),
      sounds_like(language),
      typing(language, SlipCosts{}),
      plain(language, kPlainEdits) {
  WordList all_keys;
  if (!share || words.size() < (std::size_t{1} << 15)) {
    for (std::size_t i = 0; i < words.size(); ++i) all_keys.Add(sounds_like.Key(words[i]));
  } else {
    // The keys of runs of words apart, then one after the other.
    constexpr std::size_t kRuns = 8;
    std::vector<WordList> runs(kRuns);
    share(kRuns, [&](std::size_t r) {
      const std::size_t from = words.size() * r / kRuns, to = words.size() * (r + 1) / kRuns;
      for (std::size_t i = from; i < to; ++i) runs[r].Add(sounds_like.Key(words[i]));
    });
    for (const WordList& run : runs) all_keys.Append(run);
  }
  const std::vector<std::uint32_t> order = all_keys.Order(share);
  own_key_of_.resize(words.size());
  own_key_words_.reserve(words.size());
  for (std::size_t k = 0; k < order.size(); ++k) {
    const std::uint32_t w = order[k];
    if (k == 0 || all_keys[w] != all_keys[order[k - 1]]) {
      own_key_start_.push_back(static_cast<std::uint32_t>(own_key_words_.size()));
      keys.Add(all_keys[w]);
    }
    own_key_of_[w] = static_cast<std::uint32_t>(keys.size() - 1);
    own_key_words_.push_back(w);
  }
  own_key_start_.push_back(static_cast<std::uint32_t>(own_key_words_.size()));
  key_trie = BuildWordTrie(keys, share);
  key_of = own_key_of_;
  key_start = own_key_start_;
  key_words = own_key_words_;
}

IndexData::IndexData(const Language& lang, Parts parts, std::shared_ptr<const void> keep)
    : words(std::move(parts.words)),
      trie(std::move(parts.trie)),
      language(lang),
      sounds_like(language),
      typing(language, SlipCosts{}),
      plain(language, kPlainEdits),
      keys(std::move(parts.keys)),
      key_trie(std::move(parts.key_trie)),
      key_of(parts.key_of),
      key_start(parts.key_start),
      key_words(parts.key_words),
      keep_(std::move(keep)) {}

}  // namespace dictionary_tool::suggest

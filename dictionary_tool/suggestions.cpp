#include "dictionary_tool/suggestions.h"

#include <algorithm>

#include "dictionary_tool/chain_search.h"
#include "dictionary_tool/dictionary_load.h"
#include "dictionary_tool/suggest/index_data.h"
#include "dictionary_tool/suggest/letter_case.h"
#include "dictionary_tool/suggest/ranking.h"
#include "dictionary_tool/suggest/sounds_like.h"
#include "dictionary_tool/suggest/trie_search.h"

namespace dictionary_tool {
namespace {

using suggest::IndexData;

std::unique_ptr<IndexData> MakeData(std::vector<std::string> words) {
  std::sort(words.begin(), words.end());
  words.erase(std::unique(words.begin(), words.end()), words.end());
  const suggest::Language& language = suggest::GuessLanguage(words);
  return std::make_unique<IndexData>(std::move(words), language);
}

// How far the walk looks: short words have few near neighbours worth
// showing, and a wide look at them finds only noise.
int SearchLimit(std::size_t length) {
  if (length <= 2) return 100;
  if (length <= 4) return 150;
  return 220;
}

// Words that sound like the typed one may be spelt far from it; only this
// many of them are weighed.
constexpr std::size_t kMostSoundAlikes = 400;

struct ByKey {
  using Entry = std::pair<std::string, std::uint32_t>;
  bool operator()(const Entry& a, const std::string& key) const { return a.first < key; }
  bool operator()(const std::string& key, const Entry& a) const { return key < a.first; }
};

}  // namespace

SuggestionIndex::SuggestionIndex(std::vector<std::string> words) : data_(MakeData(std::move(words))) {}
SuggestionIndex::~SuggestionIndex() = default;
SuggestionIndex::SuggestionIndex(SuggestionIndex&&) noexcept = default;
SuggestionIndex& SuggestionIndex::operator=(SuggestionIndex&&) noexcept = default;

bool SuggestionIndex::Holds(std::string_view word) const {
  const std::string folded = FoldedWord(word);
  return std::binary_search(data_->words.begin(), data_->words.end(), folded);
}

std::size_t SuggestionIndex::WordCount() const { return data_->words.size(); }

SuggestionIndex LoadSuggestionIndex(const std::string& dict) {
  std::vector<std::string> words;
  LoadDictionary(dict, true, [&](int, std::string_view, std::string_view word) { words.emplace_back(word); });
  return SuggestionIndex(std::move(words));
}

std::vector<std::string> SuggestWords(const SuggestionIndex& index, std::string_view word, std::size_t count) {
  const IndexData& data = index.Data();
  const std::string typed = FoldedWord(word);
  if (typed.empty() || count == 0 || index.Holds(typed)) return {};

  std::vector<suggest::NearWord> near;
  suggest::FindNearWords(data.trie, data.costs, typed, SearchLimit(typed.size()), near);
  const std::string key = suggest::SoundsLikeKey(data.language, typed);
  const auto same_sound = std::equal_range(data.sounds.begin(), data.sounds.end(), key, ByKey{});
  std::size_t taken = 0;
  for (auto it = same_sound.first; it != same_sound.second && taken < kMostSoundAlikes; ++it, ++taken)
    near.push_back({it->second, suggest::WeightedDistance(data.costs, typed, data.words[it->second])});

  std::sort(near.begin(), near.end(), [](const auto& a, const auto& b) { return a.word < b.word; });
  near.erase(std::unique(near.begin(), near.end(), [](const auto& a, const auto& b) { return a.word == b.word; }),
             near.end());
  std::vector<suggest::Ranked> ranked;
  ranked.reserve(near.size());
  for (const suggest::NearWord& n : near) {
    const int sound = suggest::KeyDistance(key, suggest::SoundsLikeKey(data.language, data.words[n.word]), 3);
    ranked.push_back({n.word, n.cost, sound, suggest::Score(n.cost, sound)});
  }
  suggest::SortRanked(ranked);
  std::vector<std::string> out;
  for (std::size_t i = 0; i < ranked.size() && out.size() < count; ++i) out.push_back(data.words[ranked[i].word]);
  return out;
}

std::string SpellLikeTyped(std::string_view typed, std::string_view suggestion) {
  std::size_t capitals = 0, small = 0;
  for (const char c : typed) {
    if (suggest::IsCapital(c)) ++capitals;
    if (suggest::IsSmallLetter(c)) ++small;
  }
  std::string out(suggestion);
  if (capitals >= 2 && small == 0) {
    for (char& c : out) c = suggest::UpperLetter(c);
  } else if (!typed.empty() && suggest::IsCapital(typed.front()) && !out.empty()) {
    out.front() = suggest::UpperLetter(out.front());
  }
  return out;
}

}  // namespace dictionary_tool

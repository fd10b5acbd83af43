#include "dictionary_tool/suggestions.h"

#include <algorithm>

#include "dictionary_tool/folded_word.h"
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

// One slip, or two of the commonest (a doubled letter, a swap).
constexpr int kNarrowLimit = 120;

// Keys are short: one sound off for a key of three or more.
int KeyLimit(std::size_t length) { return length >= 3 ? suggest::kEditCost : 0; }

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
  const LoadedDictionary dictionary(dict);
  dictionary.Walk([&](int, std::string_view, std::string_view word) { words.emplace_back(word); });
  return SuggestionIndex(std::move(words));
}

std::vector<std::string> SuggestWords(const SuggestionIndex& index, std::string_view word, std::size_t count) {
  const IndexData& data = index.Data();
  const std::string typed = FoldedWord(word);
  if (typed.empty() || count == 0 || index.Holds(typed)) return {};

  // Near spellings, then words whose sound is near.
  std::vector<suggest::NearWord> near;
  // Most slips are one: a narrow walk first, a wide one only when it
  // finds few words (words far in spelling but near in sound come from the
  // keys whichever walk ran).
  suggest::FindNearWords(data.trie, data.typing, typed, std::min(kNarrowLimit, SearchLimit(typed.size())), near);
  if (near.empty()) {
    near.clear();
    suggest::FindNearWords(data.trie, data.typing, typed, SearchLimit(typed.size()), near);
  }
  const std::string key = suggest::SoundsLikeKey(data.language, typed);
  std::vector<suggest::NearWord> near_keys;
  suggest::FindNearWords(data.key_trie, data.plain, key, KeyLimit(key.size()), near_keys);
  std::sort(near_keys.begin(), near_keys.end(), [](const auto& a, const auto& b) { return a.cost < b.cost; });
  std::size_t taken = 0;
  for (const suggest::NearWord& k : near_keys) {
    for (std::uint32_t i = data.key_start[k.word]; i < data.key_start[k.word + 1] && taken < kMostSoundAlikes;
         ++i, ++taken)
      near.push_back({data.key_words[i], -1});
  }

  std::sort(near.begin(), near.end(), [](const auto& a, const auto& b) { return a.word < b.word || (a.word == b.word && a.cost > b.cost); });
  near.erase(std::unique(near.begin(), near.end(), [](const auto& a, const auto& b) { return a.word == b.word; }),
             near.end());
  const suggest::DistanceFrom distance(data.typing, typed);
  std::vector<suggest::Ranked> ranked;
  ranked.reserve(near.size());
  for (const suggest::NearWord& n : near) {
    const std::string& candidate = data.words[n.word];
    const int spelling = n.cost >= 0 ? n.cost : distance.To(candidate);
    const int sound = suggest::KeyDistance(key, data.keys[data.key_of[n.word]], 3);
    ranked.push_back({n.word, spelling, sound, suggest::Score(spelling, sound)});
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

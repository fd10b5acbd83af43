#include "spelling/suggestions.h"

#include <algorithm>
#include <limits>

#include "dictionary/main_dict_decoder.h"
#include "spelling/folded_word.h"
#include "spelling/suggest/index_data.h"
#include "spelling/suggest/letter_case.h"
#include "spelling/suggest/ranking.h"
#include "spelling/suggest/sounds_like.h"
#include "spelling/suggest/trie_search.h"
#include "spelling/suggest/word_trie.h"
#include "spelling/word_judgement.h"

namespace dictionary_tool {
namespace {

using suggest::IndexData;

// How far the walk looks: short words have few near neighbours worth
// showing, and a wide look at them finds only noise.
int SearchLimit(std::size_t length) {
  if (length <= 2) return 100;
  if (length <= 4) return 150;
  return 200;
}

// Words that sound like the typed one may be spelt far from it; only this
// many of them are weighed.
constexpr std::size_t kMostSoundAlikes = 400;

// One slip, or two of the commonest (a doubled letter, a swap).
constexpr int kNarrowLimit = 120;

// Keys are short: one sound off for a key of three or more.
int KeyLimit(std::size_t length) { return length >= 3 ? suggest::kEditCost : 0; }

}  // namespace

SuggestionIndex::SuggestionIndex(std::vector<std::string> words) {
  suggest::WordList list;
  for (const std::string& w : words) list.Add(w);
  data_ = std::make_unique<IndexData>(list);
}
SuggestionIndex::SuggestionIndex(std::unique_ptr<suggest::IndexData> data) : data_(std::move(data)) {}
SuggestionIndex::~SuggestionIndex() = default;
SuggestionIndex::SuggestionIndex(SuggestionIndex&&) noexcept = default;
SuggestionIndex& SuggestionIndex::operator=(SuggestionIndex&&) noexcept = default;

bool SuggestionIndex::Holds(std::string_view word) const {
  const std::string folded = FoldedWord(word);
  return data_->words.Contains(folded);
}

bool SuggestionIndex::Passes(std::string_view word) const {
  const WordJudge judge([this](std::string_view folded) { return data_->words.Contains(folded); }, Language());
  return judge.Passes(word);
}

const suggest::Language& SuggestionIndex::Language() const {
  return language_ != nullptr ? *language_ : data_->language;
}

std::size_t SuggestionIndex::WordCount() const { return data_->words.size(); }

SuggestionIndex SuggestionIndexOfCheckedFile(std::string_view file) {
  suggest::WordList words;
  dictionary::WalkMainDict(file, [&](int, std::string_view, std::string_view word) { words.Add(word); });
  return SuggestionIndex(std::make_unique<IndexData>(words));
}

namespace {

// The words near a typed one (folded, not held), ranked.
std::vector<suggest::Ranked> RankedNearWords(const IndexData& data, const std::string& typed) {
  // Words whose sound is near (however far their spelling), then near
  // spellings: most slips are one, so a narrow walk first, and the wide one
  // only when neither found a word within the narrow walk's reach.
  const std::string key = data.sounds_like.Key(typed);
  const suggest::DistanceFrom distance(data.typing, typed);
  std::vector<suggest::NearWord> near_keys;
  suggest::FindNearWords(data.key_trie, data.plain, key, KeyLimit(key.size()), near_keys);
  std::sort(near_keys.begin(), near_keys.end(), [](const auto& a, const auto& b) { return a.cost < b.cost; });
  std::vector<suggest::NearWord> near;
  int nearest = std::numeric_limits<int>::max();
  for (const suggest::NearWord& k : near_keys) {
    for (std::uint32_t i = data.key_start[k.word]; i < data.key_start[k.word + 1] && near.size() < kMostSoundAlikes;
         ++i) {
      const std::uint32_t w = data.key_words[i];
      near.push_back({w, distance.To(data.words[w])});
      nearest = std::min(nearest, near.back().cost);
    }
  }
  const std::size_t sound_alikes = near.size();
  const int narrow = std::min(kNarrowLimit, SearchLimit(typed.size()));
  suggest::FindNearWords(data.trie, data.typing, typed, narrow, near);
  if (near.size() == sound_alikes && nearest > narrow)
    suggest::FindNearWords(data.trie, data.typing, typed, SearchLimit(typed.size()), near);

  // A word found both ways once.
  std::sort(near.begin(), near.end(), [](const auto& a, const auto& b) { return a.word < b.word; });
  near.erase(std::unique(near.begin(), near.end(), [](const auto& a, const auto& b) { return a.word == b.word; }),
             near.end());
  std::vector<suggest::Ranked> ranked;
  ranked.reserve(near.size());
  for (const suggest::NearWord& n : near) {
    const std::string_view candidate = data.words[n.word];
    const int spelling = n.cost;
    const int sound = suggest::KeyDistance(key, data.keys[data.key_of[n.word]], 3);
    const auto gap = static_cast<int>(candidate.size() > typed.size() ? candidate.size() - typed.size()
                                                                      : typed.size() - candidate.size());
    ranked.push_back({n.word, spelling, sound, suggest::Score(spelling, sound), gap});
  }
  suggest::SortRanked(ranked);
  return ranked;
}

// Corrections of one part of a compound: only the best few are worth
// joining to the rest.
constexpr std::size_t kPartCorrections = 3;
// A compound made of stored words is weighed behind a stored word as near:
// what was meant is far more often the stored word (German slips: 90.3 %
// right first without this, 94.5 % with it); three steps of sound apart is
// where a made compound wins.
constexpr int kCompoundPenalty = 60;

// Compounds near a typed word: where it splits into a beginning that passes
// and an end that does not (or the other way round), the part that does
// not pass corrected, joined as the language joins parts, kept when the
// whole passes.
std::vector<std::string> NearCompounds(const IndexData& data, const WordJudge& judge, const std::string& typed) {
  std::vector<std::string> found;
  const suggest::CompoundRules& rules = judge.Language().compounds;
  const std::size_t shortest = rules.shortest_part;
  if (rules.most_parts < 2 || shortest == 0 || typed.size() < 2 * shortest) return found;
  const auto corrections = [&](const std::string& part) {
    std::vector<std::string> out;
    if (part.size() < shortest) return out;
    const std::vector<suggest::Ranked> ranked = RankedNearWords(data, part);
    for (std::size_t i = 0; i < ranked.size() && out.size() < kPartCorrections; ++i) {
      const std::string_view w = data.words[ranked[i].word];
      if (w.size() >= shortest && w.find('-') == std::string_view::npos) out.emplace_back(w);
    }
    return out;
  };
  const auto keep = [&](std::string candidate) {
    if (candidate != typed && !data.words.Contains(candidate) && judge.Passes(candidate) &&
        std::find(found.begin(), found.end(), candidate) == found.end())
      found.push_back(std::move(candidate));
  };
  for (std::size_t cut = shortest; cut + shortest <= typed.size(); ++cut) {
    const std::string head = typed.substr(0, cut), tail = typed.substr(cut);
    const bool head_passes = judge.Passes(head);
    const bool tail_held = data.words.Contains(tail);
    if (head_passes && !tail_held) {
      // The end corrected, after the linking letters or without.
      if (!judge.Passes(tail))
        for (const std::string& t : corrections(tail)) keep(head + t);
      for (const std::string_view link : rules.linking) {
        if (!tail.starts_with(link)) continue;
        const std::string rest = tail.substr(link.size());
        if (!data.words.Contains(rest))
          for (const std::string& t : corrections(rest)) keep(head + std::string(link) + t);
      }
    } else if (!head_passes && tail_held) {
      for (const std::string& h : corrections(head)) keep(h + tail);
      for (const std::string_view link : rules.linking) {
        if (!head.ends_with(link) || head.size() < link.size() + shortest) continue;
        for (const std::string& h : corrections(head.substr(0, head.size() - link.size())))
          keep(h + std::string(link) + tail);
      }
    }
  }
  return found;
}

}  // namespace

std::vector<std::string> SuggestWords(const SuggestionIndex& index, std::string_view word, std::size_t count) {
  const IndexData& data = index.Data();
  const std::string typed = FoldedWord(word);
  if (typed.empty() || count == 0 || data.words.Contains(typed)) return {};
  const WordJudge judge([&data](std::string_view folded) { return data.words.Contains(folded); }, index.Language());
  if (judge.Passes(typed)) return {};
  std::vector<suggest::Ranked> ranked = RankedNearWords(data, typed);
  // Compounds weighed as the words are, numbered after them.
  const std::vector<std::string> compounds = NearCompounds(data, judge, typed);
  if (!compounds.empty()) {
    const std::string key = data.sounds_like.Key(typed);
    const suggest::DistanceFrom distance(data.typing, typed);
    for (std::size_t i = 0; i < compounds.size(); ++i) {
      const std::string& c = compounds[i];
      const int spelling = distance.To(c);
      const int sound = suggest::KeyDistance(key, data.sounds_like.Key(c), 3);
      const auto gap = static_cast<int>(c.size() > typed.size() ? c.size() - typed.size() : typed.size() - c.size());
      ranked.push_back({static_cast<std::uint32_t>(data.words.size() + i), spelling, sound,
                        suggest::Score(spelling, sound) + kCompoundPenalty, gap});
    }
    suggest::SortRanked(ranked);
  }
  std::vector<std::string> out;
  for (std::size_t i = 0; i < ranked.size() && out.size() < count; ++i) {
    const std::uint32_t w = ranked[i].word;
    out.emplace_back(w < data.words.size() ? std::string(data.words[w]) : compounds[w - data.words.size()]);
  }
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

/*
 * Builds what a suggestion search reads from a list of words, or takes over arrays that already
 * lie in memory. The building constructor sorts the words and tells their language, which the
 * sounds-like keys depend on; BuildKeys then gives equal keys one number and lists the words of
 * each. From 32768 words on, `share` gets eight runs that write to separate slots, and it must not
 * return before they are done, since the results are joined right after.
 */
#include "spelling/suggest/index_data.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <utility>

#include "spelling/suggest/sounds_like.h"

namespace dictionary_tool::suggest {

namespace {

constexpr std::size_t kRuns = 8;
// Below this many words a build is quicker on one thread.
constexpr std::size_t kShared = std::size_t{1} << 15;

// Run r ends where run r + 1 starts, so none overlap. For 32769 words run 1 starts at 4096 and run
// 7 at 28672, which ends at 32769 and takes the odd word.
std::size_t RunFrom(std::size_t n, std::size_t r) { return n * r / kRuns; }

// The language is a count over all the words: runs counted apart, then
// added.
const Language& LanguageOf(const WordList& words, const WordList::Share& share) {
  if (!share || words.size() < kShared) return GuessLanguage(words);
  std::array<LanguageGuess, kRuns> guesses;
  share(kRuns, [&](std::size_t r) {
    for (std::size_t i = RunFrom(words.size(), r); i < RunFrom(words.size(), r + 1); ++i) guesses[r].Add(words[i]);
  });
  for (std::size_t r = 1; r < kRuns; ++r) guesses[0].Merge(guesses[r]);
  return guesses[0].Best();
}

// Every word's key, in the words' order.
WordList KeysOfWords(const WordList& words, const SoundsLike& sounds_like, const WordList::Share& share) {
  const auto keys_of = [&](std::size_t from, std::size_t to, WordList& out) {
    // A key is seldom longer than its word.
    const auto bytes = static_cast<std::size_t>(words.Ends()[to - 1] - (from == 0 ? 0 : words.Ends()[from - 1]));
    out.Reserve(bytes, to - from);
    for (std::size_t i = from; i < to; ++i) out.AddMade([&](std::string& to_bytes) { sounds_like.AppendKey(words[i], to_bytes); });
  };
  WordList all_keys;
  // Must come before keys_of, which reads Ends()[to - 1] and would reach before the array for to =
  // 0.
  if (words.empty()) return all_keys;
  if (!share || words.size() < kShared) {
    keys_of(0, words.size(), all_keys);
    return all_keys;
  }
  std::vector<WordList> runs(kRuns);
  share(kRuns, [&](std::size_t r) { keys_of(RunFrom(words.size(), r), RunFrom(words.size(), r + 1), runs[r]); });
  std::size_t bytes = 0;
  for (const WordList& run : runs) bytes += run.Bytes().size();
  all_keys.Reserve(bytes, words.size());
  // In run order, so that key i stays the key of word i, as BuildKeys needs.
  for (const WordList& run : runs) all_keys.Append(run);
  return all_keys;
}

}  // namespace

IndexData::IndexData(const WordList& given, const WordList::Share& share)
    : words(given.SortedUnique(share)),
      language(LanguageOf(words, share)),
      sounds_like(language),
      typing(language, SlipCosts{}),
      plain(language, kPlainEdits) {
  trie = BuildWordTrie(words, share);
  BuildKeys(share);
  // The spans are taken only now: BuildKeys resizes and replaces the vectors they show.
  key_of = own_key_of_;
  key_start = own_key_start_;
  key_words = own_key_words_;
}

// Counts the distinct keys of each run, then fills arrays of the exact size. If words 0, 1, 2 have
// the keys kt, sn, kt and the order is 0, 2, 1, then key_start is 0, 2, 3, key_words is 0, 2, 1
// and key_of is 0, 1, 0.
void IndexData::BuildKeys(const WordList::Share& share) {
  const WordList all_keys = KeysOfWords(words, sounds_like, share);
  std::vector<std::uint32_t> order = all_keys.Order(share);
  const std::size_t n = order.size();
  // Key k's words are those of the order from where its key first shows.
  const auto first_of_key = [&](std::size_t k) { return k == 0 || all_keys[order[k]] != all_keys[order[k - 1]]; };
  const std::size_t runs = !share || n < kShared ? 1 : kRuns;
  const auto run_from = [&](std::size_t r) { return n * r / runs; };
  std::vector<std::uint8_t> first(n);
  std::array<std::size_t, kRuns + 1> keys_before{}, bytes_before{};
  const auto count = [&](std::size_t r) {
    std::size_t keys_here = 0, bytes = 0;
    for (std::size_t k = run_from(r); k < run_from(r + 1); ++k) {
      if (!first_of_key(k)) continue;
      first[k] = 1;
      ++keys_here;
      bytes += all_keys[order[k]].size();
    }
    keys_before[r + 1] = keys_here;
    bytes_before[r + 1] = bytes;
  };
  if (runs == 1) count(0);
  else share(runs, count);
  // Sums the counts, so that slot r tells where run r starts to write and slot `runs` holds the
  // totals.
  for (std::size_t r = 1; r <= runs; ++r) {
    keys_before[r] += keys_before[r - 1];
    bytes_before[r] += bytes_before[r - 1];
  }
  std::string key_bytes(bytes_before[runs], '\0');
  std::vector<std::uint32_t> key_ends(keys_before[runs]);
  own_key_of_.resize(n);
  own_key_start_.resize(keys_before[runs] + 1);
  own_key_start_.back() = static_cast<std::uint32_t>(n);
  const auto fill = [&](std::size_t r) {
    std::size_t at = bytes_before[r], key = keys_before[r];  // the next key's number
    for (std::size_t k = run_from(r); k < run_from(r + 1); ++k) {
      const std::uint32_t w = order[k];
      if (first[k] != 0) {
        const std::string_view text = all_keys[w];
        std::memcpy(key_bytes.data() + at, text.data(), text.size());
        at += text.size();
        key_ends[key] = static_cast<std::uint32_t>(at);
        own_key_start_[key] = static_cast<std::uint32_t>(k);
        ++key;
      }
      // A run may start inside a key begun in an earlier run; key - 1 is then that key's number.
      // Place 0 always starts a key, so this never falls below 0.
      own_key_of_[w] = static_cast<std::uint32_t>(key - 1);
    }
  };
  if (runs == 1) fill(0);
  else share(runs, fill);
  own_key_words_ = std::move(order);
  keys = WordList::Of(std::move(key_bytes), std::move(key_ends));
  key_trie = BuildWordTrie(keys, share);
}

// The own vectors stay empty here; the spans show memory that `keep` must hold.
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

// Corrections for a misspelt word, from the words of a main dictionary.
//
//   SuggestionIndex index = SuggestionIndexOfCheckedFile(bytes);   // once
//   if (!index.Holds(folded)) {
//     for (const std::string& s : SuggestWords(index, folded, 10))
//       ... SpellLikeTyped(as_typed, s) ...
//   }
//
// Words are code page 865 bytes throughout. SuggestWords takes the word as
// the user typed it (any case; it is folded as check folds words) and gives
// at most `count` dictionary words, best first, in the dictionary's small
// letters; SpellLikeTyped puts a suggestion into the case pattern of the
// typed word. The index is built in memory once (the dictionary's words, a
// letter tree and a sounds-like key per word) and is only read afterwards,
// so one index may serve any number of words and threads.
#pragma once
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace dictionary_tool {

namespace suggest {
struct IndexData;
struct Language;
}

class SuggestionIndex {
 public:
  // From the words of a dictionary, in any order (code page 865, as the
  // dictionary holds them).
  explicit SuggestionIndex(std::vector<std::string> words);
  ~SuggestionIndex();
  SuggestionIndex(SuggestionIndex&&) noexcept;
  SuggestionIndex& operator=(SuggestionIndex&&) noexcept;

  // True when the word, folded as check folds it, is in the dictionary.
  bool Holds(std::string_view word) const;
  // True when check lets it pass: held, or a compound of held words.
  bool Passes(std::string_view word) const;
  std::size_t WordCount() const;

  // The language whose compounds pass and are suggested (by default the
  // one the letters of the words tell).
  void SetLanguage(const suggest::Language& language) { language_ = &language; }
  const suggest::Language& Language() const;

  const suggest::IndexData& Data() const { return *data_; }
  // From an index built or mapped (spelling/dictionary_index.h).
  explicit SuggestionIndex(std::unique_ptr<suggest::IndexData> data);

 private:
  friend SuggestionIndex SuggestionIndexOfCheckedFile(std::string_view file);
  std::unique_ptr<suggest::IndexData> data_;
  const suggest::Language* language_ = nullptr;
};

// The words of a main dictionary's bytes that were checked whole before.
SuggestionIndex SuggestionIndexOfCheckedFile(std::string_view file);

inline constexpr std::size_t kDefaultSuggestionCount = 10;

// The corrections for a word, best first, at most `count`; none for a word
// that passes or when nothing is near enough. A compound with a slip in one
// part gets the compound with that part corrected, weighed as any word.
std::vector<std::string> SuggestWords(const SuggestionIndex& index, std::string_view word,
                                      std::size_t count = kDefaultSuggestionCount);

// The suggestion in the case pattern of the typed word: all capitals when
// the typed word has two or more capitals and no small letter, a capital
// first letter when the typed word starts with one, else as it is.
std::string SpellLikeTyped(std::string_view typed, std::string_view suggestion);

}  // namespace dictionary_tool

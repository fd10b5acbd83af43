// What a suggestion index holds, built once from a dictionary's words: the
// words in a letter tree, and their sounds-like keys in a tree of their own,
// each key with the words that have it. Built in memory, or shown where it
// lies in a mapped cache file (spelling/suggest/index_file.h).
#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "spelling/suggest/edit_costs.h"
#include "spelling/suggest/language.h"
#include "spelling/suggest/sounds_like.h"
#include "spelling/suggest/word_trie.h"

namespace dictionary_tool::suggest {

struct IndexData {
  // From words in any order, with repeats; the language told by them.
  // `share`, when given, runs the build's parts side by side.
  explicit IndexData(const WordList& words, const WordList::Share& share = {});

  // The parts as they lie elsewhere (checked by the caller); `keep` holds
  // what they lie in.
  struct Parts {
    WordList words;
    WordTrie trie;
    WordList keys;
    WordTrie key_trie;
    std::span<const std::uint32_t> key_of, key_start, key_words;
  };
  IndexData(const Language& language, Parts parts, std::shared_ptr<const void> keep);

  WordList words;  // sorted, no repeats
  WordTrie trie;
  const Language& language;
  SoundsLike sounds_like;
  EditCosts typing;  // slips of the fingers, for words
  EditCosts plain;   // for keys

  WordList keys;                             // the distinct keys, sorted
  WordTrie key_trie;
  std::span<const std::uint32_t> key_of;     // each word's key
  std::span<const std::uint32_t> key_start;  // key k has the words key_words[key_start[k] ... key_start[k + 1])
  std::span<const std::uint32_t> key_words;

 private:
  void BuildKeys(const WordList::Share& share);
  std::vector<std::uint32_t> own_key_of_, own_key_start_, own_key_words_;
  std::shared_ptr<const void> keep_;
};

}  // namespace dictionary_tool::suggest

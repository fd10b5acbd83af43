// What a suggestion index holds, built once from a dictionary's words: the
// words in a letter tree, and their sounds-like keys in a tree of their own,
// each key with the words that have it.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "spelling/suggest/edit_costs.h"
#include "spelling/suggest/language.h"
#include "spelling/suggest/sounds_like.h"
#include "spelling/suggest/word_trie.h"

namespace dictionary_tool::suggest {

struct IndexData {
  // From words in any order, with repeats; the language told by them.
  explicit IndexData(const WordList& words);

  WordList words;  // sorted, no repeats
  WordTrie trie;
  const Language& language;
  SoundsLike sounds_like;
  EditCosts typing;  // slips of the fingers, for words
  EditCosts plain;   // for keys

  WordList keys;                          // the distinct keys, sorted
  WordTrie key_trie;
  std::vector<std::uint32_t> key_of;      // each word's key
  std::vector<std::uint32_t> key_start;   // key k has the words key_words[key_start[k] ... key_start[k + 1])
  std::vector<std::uint32_t> key_words;
};

}  // namespace dictionary_tool::suggest

// The dictionary words near a typed word by the weighted edit distance
// (with two letters swapped as one slip), found by walking the letter tree:
// a beginning that is already too far away ends the walk below it.
#pragma once
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "spelling/suggest/edit_costs.h"
#include "spelling/suggest/word_trie.h"

namespace dictionary_tool::suggest {

struct NearWord {
  std::uint32_t word;  // number in the sorted word list
  int cost;
};

// Every word within `limit` of `typed` (at most the longest word the
// dictionary format stores), added to `out`.
void FindNearWords(const WordTrie& trie, const EditCosts& costs, std::string_view typed, int limit,
                   std::vector<NearWord>& out);

struct Typed;

// The same distance from one typed word to any word.
class DistanceFrom {
 public:
  DistanceFrom(const EditCosts& costs, std::string_view typed);
  ~DistanceFrom();
  DistanceFrom(const DistanceFrom&) = delete;
  DistanceFrom& operator=(const DistanceFrom&) = delete;
  int To(std::string_view candidate) const;

 private:
  const EditCosts& costs_;
  std::unique_ptr<Typed> typed_;
};

}  // namespace dictionary_tool::suggest

// A word split into dictionary words by its language's rules of joining
// (versjonsoppføring: versjon + s + oppføring).
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "spelling/suggest/language.h"

namespace dictionary_tool {

// Whether the dictionary holds a word (folded, as stored).
using HoldsFolded = std::function<bool(std::string_view folded)>;

struct CompoundSplit {
  // The parts in order, each linking letter a part of its own.
  std::vector<std::string> parts;
  std::vector<bool> linking;  // beside parts: whether it is a linking letter
};

// The split of a folded word into at least two dictionary words, the first
// part as long as it can be (so the fewest parts); nothing when there is
// none or the language joins no words. The word itself is not looked up. A
// linking letter never follows a part that ends in it.
std::optional<CompoundSplit> SplitCompound(std::string_view folded, const suggest::CompoundRules& rules,
                                           const HoldsFolded& holds);

}  // namespace dictionary_tool

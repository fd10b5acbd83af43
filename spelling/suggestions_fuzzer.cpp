// Any words as a dictionary and any bytes as the typed word: the index is
// built, every suggestion is a word of the dictionary that it does not hold
// the typed word as, no more come than were asked for, and the case pattern
// keeps a suggestion's length.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "spelling/suggestions.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  // Lines; the last is the typed word, the others the dictionary's words.
  std::vector<std::string> words;
  std::size_t at = 0;
  for (std::size_t end; (end = bytes.find('\n', at)) != std::string_view::npos; at = end + 1)
    words.emplace_back(bytes.substr(at, std::min<std::size_t>(end - at, 50)));
  const std::string_view typed = bytes.substr(at);
  std::vector<std::string> sorted(words);
  std::sort(sorted.begin(), sorted.end());
  const dictionary_tool::SuggestionIndex index(std::move(words));
  const std::size_t count = size % 7;
  const std::vector<std::string> got = dictionary_tool::SuggestWords(index, typed, count);
  if (got.size() > count) __builtin_trap();
  if (!got.empty() && index.Holds(typed)) __builtin_trap();
  for (const std::string& s : got) {
    if (!std::binary_search(sorted.begin(), sorted.end(), s)) __builtin_trap();
    if (dictionary_tool::SpellLikeTyped(typed, s).size() != s.size()) __builtin_trap();
  }
  return 0;
}

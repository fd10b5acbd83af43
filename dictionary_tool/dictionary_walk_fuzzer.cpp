// Any bytes as a main dictionary: the check ends with an answer, a file it
// calls sound gives every word back through the chain search, and the chain
// search (which check and lookup use without the whole check) survives any.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "dictionary_tool/chain_search.h"
#include "dictionary_tool/dictionary_walk.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> words;
  const dictionary_tool::WalkResult r = dictionary_tool::WalkDictionary(
      bytes, [&](int, std::string_view, std::string_view word) { words.emplace_back(word); });
  if (r.ok != (r.problem.what.empty())) __builtin_trap();
  if (r.ok && words.size() != r.words) __builtin_trap();
  if (!r.ok && r.problem.offset > size) __builtin_trap();
  if (r.ok)
    for (const std::string& w : words)
      if (!dictionary_tool::DictionaryHolds(bytes, w)) __builtin_trap();
  for (const char* w : {"a", "the", "tea", "x1", "strawberry", "don't"}) (void)dictionary_tool::DictionaryHolds(bytes, w);
  if (size > 0) (void)dictionary_tool::ChainHolds(bytes, bytes.substr(0, std::min<std::size_t>(size, 31)));
  return 0;
}

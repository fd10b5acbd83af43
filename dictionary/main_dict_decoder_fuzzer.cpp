// Any bytes as a main dictionary: the whole check ends with an answer, a
// file it calls sound gives every word back through the chain search, and
// the chain search (which reads only the chain it needs) survives any bytes
// and never answers where the whole check found damage on its way.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "dictionary/main_dict_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using dictionary::Presence;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> words;
  const dictionary::WalkResult r =
      dictionary::WalkMainDict(bytes, [&](int, std::string_view, std::string_view word) { words.emplace_back(word); });
  if (r.ok != r.damage.what.empty()) __builtin_trap();
  if (words.size() != r.words) __builtin_trap();
  if (!r.ok && r.damage.offset > size) __builtin_trap();
  dictionary::MainDictDirectory directory;
  const bool loaded = directory.Load(bytes, size);
  if (r.ok && !loaded) __builtin_trap();
  if (!loaded) return 0;
  dictionary::DictDamage damage;
  // Every word the check gave lies before any damage: the search finds it.
  for (const std::string& w : words)
    if (dictionary::FindInDictionary(directory, bytes, w, &damage) != Presence::kFound) {
      if (r.ok || damage.offset < r.damage.offset) __builtin_trap();
    }
  // Searches that take the records an earlier one checked on trust answer
  // as searches that check everything.
  std::vector<std::uint64_t> checked_to(dictionary::kBinCount, 0);
  for (int round = 0; round < 2; ++round)
    for (const char* w : {"a", "the", "tea", "tee", "x1", "strawberry", "don't", "zzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzz"}) {
      const Presence p = dictionary::FindInDictionary(directory, bytes, w, &damage);
      if (p == Presence::kDamaged && (r.ok || damage.offset > size)) __builtin_trap();
      if (dictionary::FindInDictionary(directory, bytes, w, &damage, checked_to.data()) != p) __builtin_trap();
    }
  // A chain given fewer bytes than its span says reads as cut by the end.
  for (int bin : {0, 512, 3840}) {
    const dictionary::ChainSpan span = directory.Chain(bin);
    if (span.start == 0) continue;
    dictionary::ChainDecoder chain(span, bytes.substr(static_cast<std::size_t>(span.start), 40));
    while (chain.Next() == dictionary::ChainDecoder::Step::kWord) {
    }
  }
  return 0;
}

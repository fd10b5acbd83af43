// Any bytes as a main dictionary: the whole check ends with an answer, a
// file it calls sound gives every word back through the chain search, and
// the chain search (which reads only the chain it needs) survives any bytes
// and never answers where the whole check found damage on its way. Each word
// given is one whose coding gives its form back and that belongs to its bin,
// and the decoder's verdict on any bytes as a form, decoded on from the form
// before or alone, is that of decoding and encoding again.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "dictionary/chain_walk.h"
#include "dictionary/form_decoder.h"
#include "dictionary/main_dict_decoder.h"
#include "dictionary/word_coding.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using dictionary::Presence;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> words;
  const dictionary::WalkResult r =
      dictionary::WalkMainDict(bytes, [&](int bin, std::string_view coded, std::string_view word) {
        if (dictionary::EncodeWord(word) != coded || dictionary::WordBin(word) != bin) __builtin_trap();
        words.emplace_back(word);
      });
  // The input cut into forms, each sharing a front with the one before.
  dictionary::FormDecoder decoder;
  std::string before;
  for (std::size_t at = 0; at < size;) {
    const std::size_t n = 1 + data[at] % dictionary::kMaxStoredCodedLength;
    const std::size_t shared = std::min<std::size_t>({std::size_t{data[at]} >> 5, before.size(), n - 1});
    ++at;
    std::string form = before.substr(0, shared) + std::string(bytes.substr(at, n - shared));
    at += n - shared;
    const bool ok = decoder.Decode(reinterpret_cast<const std::uint8_t*>(form.data()), form.size(), shared);
    const std::string word = dictionary::DecodeWord(form);
    if (ok != (!word.empty() && dictionary::EncodeWord(word) == form)) __builtin_trap();
    if (ok && (decoder.Word() != word || decoder.Bin() != dictionary::WordBin(word))) __builtin_trap();
    before = form;
  }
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
    (void)dictionary::WalkChain(chain, [](const dictionary::ChainDecoder&) {});
  }
  return 0;
}

// The one walk over a main dictionary's chains: each word of a chain handed
// to a visitor, up to the chain's end or its first damage. The visitor is a
// template parameter, so that the walk costs what a loop written out in its
// place would: it is the inner loop of listing and checking.
//
// The visitor takes the decoder (`const ChainDecoder&`: Coded, Word,
// WordOffset, SharedBytes, Bin of the word it stands on) and returns void,
// or bool: false stops the walk there.
#pragma once
#include <cstdint>
#include <optional>
#include <string_view>
#include <type_traits>

#include "dictionary/main_dict_decoder.h"

namespace dictionary {

// Each word of the chain from where the decoder stands. kEnd: the chain
// ended soundly (chain.EndOffset() lies past its end byte); kDamaged:
// chain.Damage() tells where; kWord: the visitor stopped on the word the
// decoder still holds.
template <typename Visit>
ChainDecoder::Step WalkChain(ChainDecoder& chain, Visit&& visit) {
  for (;;) {
    const ChainDecoder::Step step = chain.Next();
    if (step != ChainDecoder::Step::kWord) return step;
    if constexpr (std::is_same_v<std::invoke_result_t<Visit&, const ChainDecoder&>, bool>) {
      if (!visit(static_cast<const ChainDecoder&>(chain))) return step;
    } else {
      visit(static_cast<const ChainDecoder&>(chain));
    }
  }
}

// A chain's bytes from its start on, in a file held whole; none when the
// file came out shorter than the directory says (the chain then counts as
// cut by the file's end).
inline std::string_view ChainBytes(std::string_view file, const ChainSpan& span) {
  return span.start < file.size() ? file.substr(static_cast<std::size_t>(span.start)) : std::string_view();
}

// The chains of bins [from, to) of a file held whole, in bin order; empty
// bins are passed over. Nothing when all are sound (or the visitor stopped
// the walk), else the first damage: no word after it is visited.
template <typename Visit>
std::optional<DictDamage> WalkChains(const MainDictDirectory& directory, std::string_view file, int from, int to,
                                     Visit&& visit) {
  for (int bin = from; bin < to; ++bin) {
    const ChainSpan span = directory.Chain(bin);
    if (span.start == 0) continue;
    ChainDecoder chain(span, ChainBytes(file, span));
    const ChainDecoder::Step step = WalkChain(chain, visit);
    if (step == ChainDecoder::Step::kDamaged) return chain.Damage();
    if (step == ChainDecoder::Step::kWord) break;
  }
  return std::nullopt;
}

}  // namespace dictionary

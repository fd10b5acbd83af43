/*
 * Looks a folded word up straight in the dictionary's bytes: the word gives its bin, the directory
 * gives the offset of that bin's chain, and the chain is walked until the coded form is met or
 * passed.
 */
#include "dictionary_tool/chain_search.h"

#include <cstring>

#include "dictionary/main_dict_format.h"
#include "dictionary/word_coding.h"
#include "dictionary_change/word_normalisation.h"

namespace dictionary_tool {

std::string FoldedWord(std::string_view word) {
  // Cut before stripping, so blanks count towards the limit too.
  std::string text(word.substr(0, dictionary_change::kLineCharacters));
  dictionary_change::StripAndLowerInPlace(text);
  return text;
}

bool ChainHolds(std::string_view chain, std::string_view coded) {
  char previous[dictionary::kMaxStoredCodedLength + dictionary::kMaxSharedPrefix] = {};
  std::size_t previous_length = 0;
  std::size_t p = 0;
  while (p < chain.size()) {
    const auto control = static_cast<std::uint8_t>(chain[p]);
    // The low five bits count the bytes that follow, the top three those kept from the form
    // before: 0x43 keeps two and adds three.
    std::size_t n = control & 0x1F;
    std::size_t k = control >> 5;
    // A record that adds no bytes ends the chain, whatever its top bits say.
    if (n == 0) return false;
    if (k > previous_length) k = previous_length;
    if (p + 1 + n > chain.size()) n = chain.size() - p - 1;
    if (k + n > sizeof previous) return false;
    std::memcpy(previous + k, chain.data() + p + 1, n);
    previous_length = k + n;
    const std::string_view form(previous, previous_length);
    if (form == coded) return true;
    if (form > coded) return false;  // a chain is in ascending order
    p += 1 + n;
  }
  return false;
}

bool DictionaryHolds(std::string_view bytes, std::string_view folded) {
  if (folded.empty() || bytes.size() < dictionary::kMainDataOffset) return false;
  const std::string coded = dictionary::EncodeWord(folded);
  if (coded.size() > dictionary::kMaxStoredCodedLength) return false;
  const int bin = dictionary::WordBin(folded);
  const std::uint32_t offset = dictionary::LoadOffset(reinterpret_cast<const std::uint8_t*>(bytes.data()) +
                                                      dictionary::kDirectoryOffset + 4 * static_cast<std::size_t>(bin));
  // Offset 0 marks a bin without a chain.
  if (offset == 0 || offset >= bytes.size()) return false;
  return ChainHolds(bytes.substr(offset), coded);
}

}  // namespace dictionary_tool

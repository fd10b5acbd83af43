// A word looked up in a main dictionary: folded as a change-file word is,
// then searched in its bin's chain only.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace dictionary_tool {

// The form a word is stored under: capitals down, blanks out, cut to 50
// characters (code page 865 bytes in, as a change file gives them).
std::string FoldedWord(std::string_view word);

// True when the chain that starts at the front of `chain` holds the coded
// form; the chain's bytes may run on past its end.
bool ChainHolds(std::string_view chain, std::string_view coded);

// True when the dictionary held whole in `bytes` (checked before) holds the
// folded word.
bool DictionaryHolds(std::string_view bytes, std::string_view folded);

}  // namespace dictionary_tool

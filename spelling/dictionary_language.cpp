#include "spelling/dictionary_language.h"

#include "dictionary/chain_walk.h"

namespace dictionary_tool {

const suggest::Language& LanguageOfWords(std::string_view file) {
  // In a large dictionary the words of every seventh bin tell it as well as
  // all would, in a fraction of the time (bins are filed by first letter and
  // letter mask); a small one is read whole.
  const int every = file.size() > (std::size_t{1} << 20) ? 7 : 1;
  suggest::LanguageGuess guess;
  dictionary::MainDictDirectory directory;
  if (!directory.Load(file, file.size())) return guess.Best();
  // A damaged chain tells by the words before its damage.
  for (int bin = 0; bin < dictionary::kBinCount; bin += every)
    (void)dictionary::WalkChains(directory, file, bin, bin + 1,
                                 [&](const dictionary::ChainDecoder& chain) { guess.Add(chain.Word()); });
  return guess.Best();
}

}  // namespace dictionary_tool

// Any bytes as a damaged main dictionary: salvage ends with an answer, gives
// only words whose coding gives their form back, each in its bin's chain, in
// the order a writer takes them; and of a file the whole check calls sound
// it gives exactly the words the check gives, and calls nothing unread.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "dictionary/main_dict_decoder.h"
#include "dictionary/main_dict_salvage.h"
#include "dictionary/word_coding.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> words;
  int last_bin = -1;
  std::string last_coded;
  const dictionary::SalvageResult r =
      dictionary::SalvageMainDict(bytes, [&](int bin, std::string_view coded, std::string_view word) {
        if (dictionary::EncodeWord(word) != coded || dictionary::WordBin(word) != bin) __builtin_trap();
        if (bin < last_bin || (bin == last_bin && coded <= last_coded)) __builtin_trap();
        last_bin = bin;
        last_coded = std::string(coded);
        words.emplace_back(word);
      });
  if (r.words != words.size()) __builtin_trap();
  if (r.not_a_dictionary && !words.empty()) __builtin_trap();
  for (const dictionary::UnreadStretch& s : r.unread_stretches)
    if (s.from >= s.to || s.to > size) __builtin_trap();
  std::vector<std::string> sound;
  const dictionary::WalkResult walk =
      dictionary::WalkMainDict(bytes, [&](int, std::string_view, std::string_view word) { sound.emplace_back(word); });
  if (walk.ok && (words != sound || !r.Whole() || r.header_damaged)) __builtin_trap();
  return 0;
}

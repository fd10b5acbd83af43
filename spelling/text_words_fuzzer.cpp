// Any bytes as a text, in each encoding: the words the usual scanner gives
// (ASCII taken as it stands) are those of the general one (every character
// decoded), and the text read in two pieces, cut where WordSafeCut allows
// (as check cuts its blocks), gives them too.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "spelling/text_words.h"

namespace {

using Words = std::vector<std::pair<std::string, std::string>>;

Words Of(std::string_view text, dictionary_change::Encoding encoding, bool decoding) {
  Words words;
  const auto visit = [&](std::string_view as_written, std::string_view cp865) {
    words.emplace_back(as_written, cp865);
  };
  if (decoding) {
    dictionary_tool::ForEachTextWordByDecoding(text, encoding, visit);
  } else {
    dictionary_tool::ForEachTextWord(text, encoding, visit);
  }
  return words;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  // The first byte chooses where the text is cut before WordSafeCut looks.
  const std::size_t end = size == 0 ? 0 : data[0] * size / 256;
  const std::size_t cut = dictionary_tool::WordSafeCut(text.substr(0, end));
  if (cut > end) __builtin_trap();
  for (auto encoding : {dictionary_change::Encoding::kCodePage865, dictionary_change::Encoding::kUtf8,
                        dictionary_change::Encoding::kLatin1, dictionary_change::Encoding::kWindows1252}) {
    const Words whole = Of(text, encoding, false);
    if (whole != Of(text, encoding, true)) __builtin_trap();
    Words pieces = Of(text.substr(0, cut), encoding, false);
    const Words rest = Of(text.substr(cut), encoding, false);
    pieces.insert(pieces.end(), rest.begin(), rest.end());
    if (pieces != whole) __builtin_trap();
  }
  return 0;
}

// Any bytes as a text, in each encoding, passed whole and in two pieces cut
// anywhere (inside a character too, as a block of a pipe may end): the same
// line and column, and the line one more than the text's line ends.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "spelling/gnu_place.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::size_t cut = size == 0 ? 0 : data[0] * size / 256;
  std::uint64_t lines = 1;
  for (const char c : text) lines += c == '\n' ? 1 : 0;
  for (auto encoding : {dictionary_change::Encoding::kCodePage865, dictionary_change::Encoding::kUtf8,
                        dictionary_change::Encoding::kLatin1, dictionary_change::Encoding::kWindows1252}) {
    dictionary_tool::GnuPlace whole, pieces;
    whole.Pass(text, encoding);
    pieces.Pass(text.substr(0, cut), encoding);
    pieces.Pass(text.substr(cut), encoding);
    if (whole.Line() != pieces.Line() || whole.Column() != pieces.Column()) __builtin_trap();
    if (whole.Line() != lines || whole.Column() < 1) __builtin_trap();
  }
  return 0;
}

/*
 * Measures text in characters or bytes; outside UTF-8 each byte counts as one character.
 */
#include "ispell_pipe/character_offsets.h"

#include <cstdint>

namespace dictionary_tool {

std::size_t CharactersIn(std::string_view text, dictionary_change::Encoding encoding) {
  if (encoding != dictionary_change::Encoding::kUtf8) return text.size();
  // For å, bytes C3 A5, the mask gives C0, counted, and 80, not counted: one character.
  std::size_t n = 0;
  // Every byte but a continuation byte starts a character.
  for (const char c : text) n += (static_cast<std::uint8_t>(c) & 0xC0) != 0x80 ? 1 : 0;
  return n;
}

std::size_t OffsetUnitsIn(std::string_view text, dictionary_change::Encoding encoding, OffsetUnit unit) {
  return unit == OffsetUnit::kBytes ? text.size() : CharactersIn(text, encoding);
}

}  // namespace dictionary_tool

#include "dictionary/form_decoder.h"

namespace dictionary {

bool FormDecoder::Decode(const std::uint8_t* form, std::size_t size, std::size_t shared) {
  const auto& alphabet = coding_tables::kAlphabet;
  const auto& tables = coding_tables::kTables;
  const std::size_t from = shared < known_ ? shared : known_;
  known_ = 0;
  if (size == 0 || size > kMaxStoredCodedLength) return false;
  std::size_t at = start_[from];  // a nibble
  const std::size_t first = before_[from];
  std::size_t length = first;
  const std::size_t end = 2 * size;
  // The nibbles from the one to start at, one a byte: no shift or mask per
  // character.
  std::uint8_t nibble[2 * kMaxStoredCodedLength];
  for (std::size_t i = at >> 1; i < size; ++i) {
    nibble[2 * i] = form[i] & 15u;
    nibble[2 * i + 1] = form[i] >> 4;
  }
  // Locals while the characters go: the stores of characters could reach
  // any member.
  char* const word = word_;
  std::uint8_t* const start = start_;
  std::uint8_t* const before = before_;
  while (at < end) {
    // The boundary this character holds (or starts at); a one-nibble
    // character at an odd nibble marks the next one, which the next
    // character or the end marks again.
    const std::size_t j = (at + 1) >> 1;
    start[j] = static_cast<std::uint8_t>(at);
    before[j] = static_cast<std::uint8_t>(length);
    const unsigned a = nibble[at];
    if (a < 12) {
      word[length++] = alphabet[a];
      ++at;
      continue;
    }
    if (at + 1 == end) {
      if (a != 15) return false;  // an escape cut short, not the filler
      break;
    }
    if (const unsigned b = nibble[at + 1]; a < 15 || b < 15) {
      static constexpr unsigned kBase[4] = {12, 28, 44, 60};
      word[length++] = alphabet[kBase[a - 12] + b];
      at += 2;
      continue;
    }
    if (at + 3 >= end) return false;  // the escape's byte cut short
    const auto byte = static_cast<std::uint8_t>(nibble[at + 2] | nibble[at + 3] << 4);
    if (tables.nibbles[byte].count != 4) return false;  // a character of the alphabet, which has a shorter code
    start[j + 1] = static_cast<std::uint8_t>(at);
    before[j + 1] = static_cast<std::uint8_t>(length);
    word[length++] = static_cast<char>(byte);
    at += 4;
  }
  start[size] = static_cast<std::uint8_t>(at);
  before[size] = static_cast<std::uint8_t>(length);
  length_ = length;
  if (length == 0 || length > kMaxWordLength) return false;
  // The consonant bits of the new characters, on from those of the ones
  // kept.
  std::uint8_t* const mask = mask_;
  for (std::size_t i = first > 1 ? first : 1; i < length; ++i)
    mask[i] = static_cast<std::uint8_t>(mask[i - 1] | tables.mask[static_cast<std::uint8_t>(word[i])]);
  known_ = size;
  return true;
}

int FormDecoder::Bin() const {
  const auto& tables = coding_tables::kTables;
  const std::size_t n = length_;
  const int group = tables.group[static_cast<std::uint8_t>(word_[0])] * 256;
  // Up to 11 characters the mask is of all from the second on; from 12 the
  // first quarter is left out.
  if (n < 12) return group + mask_[n - 1];
  unsigned m = 0;
  for (std::size_t i = n / 4 - 1; i < n; ++i) m |= tables.mask[static_cast<std::uint8_t>(word_[i])];
  return group + static_cast<int>(m);
}

}  // namespace dictionary

#include "dictionary/form_decoder.h"

#include <array>
#include <cstring>

namespace dictionary {
namespace {

// Decoding goes a byte a step through a table, from the state the nibbles
// before the byte left: nothing pending, the escape 12, 13, 14 or 15, the
// escape 15 15, or 15 15 and the low half of the byte it names.
constexpr unsigned kNone = 0, kEscape12 = 1, kEscape15 = 4, kEscape1515 = 5, kEscapeLow = 6;
constexpr unsigned kStates = kEscapeLow + 16;

// One step: the characters it gives (first in the low byte), their
// consonant bits (the first's in bits 16-23, the second's in 24-31), their
// count in bits 32-33, the state after in bits 40-44; bit 48 when the byte
// makes the form one that no word has.
constexpr std::uint64_t kBad = std::uint64_t{1} << 48;

struct Nibble {
  unsigned state;
  int character;  // -1: none
  bool bad;
};

constexpr Nibble Take(unsigned state, unsigned v) {
  const auto& alphabet = coding_tables::kAlphabet;
  if (state == kNone) {
    if (v < 12) return {kNone, static_cast<std::uint8_t>(alphabet[v]), false};
    return {kEscape12 + (v - 12), -1, false};
  }
  if (state < kEscape15) {
    const unsigned base = 12 + 16 * (state - kEscape12);
    return {kNone, static_cast<std::uint8_t>(alphabet[base + v]), false};
  }
  if (state == kEscape15) {
    if (v < 15) return {kNone, static_cast<std::uint8_t>(alphabet[60 + v]), false};
    return {kEscape1515, -1, false};
  }
  if (state == kEscape1515) return {kEscapeLow + v, -1, false};
  const unsigned byte = (state - kEscapeLow) | v << 4;
  // A character of the alphabet has a shorter code than the escape.
  return {kNone, static_cast<int>(byte), coding_tables::kTables.nibbles[byte].count != 4};
}

struct StepTable {
  std::uint64_t step[kStates][256];
};

constexpr StepTable MakeSteps() {
  StepTable t{};
  for (unsigned state = 0; state < kStates; ++state)
    for (unsigned byte = 0; byte < 256; ++byte) {
      std::uint64_t e = 0;
      unsigned count = 0;
      unsigned s = state;
      for (const unsigned v : {byte & 15u, byte >> 4}) {
        const Nibble n = Take(s, v);
        if (n.bad) e |= kBad;
        if (n.character >= 0) {
          e |= std::uint64_t(n.character) << (8 * count);
          e |= std::uint64_t(coding_tables::kTables.mask[n.character]) << (16 + 8 * count);
          ++count;
        }
        s = n.state;
      }
      t.step[state][byte] = e | std::uint64_t{count} << 32 | std::uint64_t{s} << 40;
    }
  return t;
}
constexpr StepTable kSteps = MakeSteps();

}  // namespace

bool FormDecoder::Decode(const std::uint8_t* form, std::size_t size, std::size_t shared) {
  const std::size_t from = shared < known_ ? shared : known_;
  known_ = 0;
  if (size == 0 || size > kMaxStoredCodedLength) return false;
  unsigned state = state_[from];
  std::size_t length = before_[from];
  unsigned consonants = consonants_[from];
  // Locals while the characters go: the stores of characters could reach
  // any member.
  char* const word = word_;
  std::uint8_t* const states = state_;
  std::uint8_t* const before = before_;
  std::uint16_t* const consonants_at = consonants_;
  const auto step = [&](std::size_t j, unsigned counted) {
    const std::uint64_t e = kSteps.step[state][form[j]];
    if ((e & kBad) != 0) return false;
    // Both characters stored, the count telling how many are: the room of
    // word_ holds the one past the end.
    const auto two = static_cast<std::uint16_t>(e);
    std::memcpy(word + length, &two, sizeof two);
    consonants |= static_cast<unsigned>(e >> 16) & counted;
    length += static_cast<std::size_t>(e >> 32) & 3u;
    state = static_cast<unsigned>(e >> 40) & 31u;
    states[j + 1] = static_cast<std::uint8_t>(state);
    before[j + 1] = static_cast<std::uint8_t>(length);
    consonants_at[j + 1] = static_cast<std::uint16_t>(consonants);
    return true;
  };
  std::size_t j = from;
  // Up to the word's first character, whose consonant bits do not count
  // (a step gives it first when it gives two).
  for (; j < size && length == 0; ++j)
    if (!step(j, 0xFF00u)) return false;
  for (; j < size; ++j)
    if (!step(j, 0xFFFFu)) return false;
  length_ = length;
  // All nibbles taken, but for a lone 15 in the last half: the filler.
  if (state != kNone && state != kEscape15) return false;
  if (length == 0 || length > kMaxWordLength) return false;
  known_ = size;
  // The bin: up to 11 characters the mask is of all from the second on;
  // from 12 the first quarter is left out.
  const auto& tables = coding_tables::kTables;
  unsigned mask = (consonants | consonants >> 8) & 0xFFu;
  if (length >= 12) {
    mask = 0;
    for (std::size_t i = length / 4 - 1; i < length; ++i) mask |= tables.mask[static_cast<std::uint8_t>(word[i])];
  }
  bin_ = tables.group[static_cast<std::uint8_t>(word[0])] * 256 + static_cast<int>(mask);
  return true;
}

}  // namespace dictionary

// A line of a word list made into the word it stands for: blanks out,
// capitals down, in code page 865.
#pragma once
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "dictionary/byte_runs.h"

namespace dictionary_change {

// Of a line only this many characters count, blanks included.
inline constexpr std::size_t kLineCharacters = 50;

// Removes every character whose code is 32 or below, in place.
void StripBlanksInPlace(std::string& text);
// Capitals to small letters: A-Z and the accented capitals of code page 865.
char LowerChar(char c);
void LowerWordInPlace(std::string& text);
std::string LowerWord(std::string_view text);
// StripBlanksInPlace, then LowerWordInPlace, in one pass over the text.
void StripAndLowerInPlace(std::string& text);
// The same from text into out, which has room for text.size() bytes and
// kNormaliseSlack more (stores go past the word's end); returns the word's
// length. ascii tells whether text held bytes below 128 only.
inline constexpr std::size_t kNormaliseSlack = 8;
inline std::size_t StripAndLowerInto(std::string_view text, char* out, bool& ascii);
// The same a byte at a time: any text.
std::size_t StripAndLowerIntoByBytes(std::string_view text, char* out, bool& ascii);

namespace normalisation {

constexpr std::uint64_t kOnes = 0x0101010101010101u;

// True when none of eight bytes (as one number) is 32 or below, a capital
// A-Z or 128 and above, that is, when StripAndLowerInPlace keeps them.
inline bool PlainBytes(std::uint64_t v) {
  constexpr std::uint64_t kHigh = 0x8080808080808080u;
  if ((v & kHigh) != 0) return false;
  // Each byte is below 128 now, so these sums carry into no other byte.
  const std::uint64_t above_blank = v + kOnes * (0x80 - 33);
  const std::uint64_t from_a = v + kOnes * (0x80 - 'A');
  const std::uint64_t past_z = v + kOnes * (0x80 - 'Z' - 1);
  return (~above_blank & kHigh) == 0 && (from_a & ~past_z & kHigh) == 0;
}

inline std::uint64_t Load8(const char* at) {
  std::uint64_t v = 0;
  std::memcpy(&v, at, sizeof v);
  return v;
}

}  // namespace normalisation

// Inline: once for every line of a word list. A line that is one word in
// small letters already is copied eight bytes at a time, the last eight
// overlapping the ones before; a short one in one step.
inline std::size_t StripAndLowerInto(std::string_view text, char* out, bool& ascii) {
  using normalisation::Load8;
  using normalisation::PlainBytes;
  const char* in = text.data();
  const std::size_t n = text.size();
  if constexpr (std::endian::native == std::endian::little) {
    if (n >= 8) {
      std::size_t i = 0;
      bool plain = true;
      for (; i + 8 <= n && plain; i += 8) {
        const std::uint64_t v = Load8(in + i);
        plain = PlainBytes(v);
        std::memcpy(out + i, &v, sizeof v);
      }
      if (plain && i < n) {
        const std::uint64_t v = Load8(in + n - 8);
        plain = PlainBytes(v);
        std::memcpy(out + n - 8, &v, sizeof v);
      }
      if (plain) {
        ascii = true;
        return n;
      }
    } else {
      // The places above the line's bytes filled with small letters.
      const std::uint64_t kept = n == 0 ? 0 : ~std::uint64_t{0} >> (64 - 8 * n);
      const std::uint64_t v = dictionary::LoadBelowEight(reinterpret_cast<const std::uint8_t*>(in), n) |
                              (normalisation::kOnes * 'a' & ~kept);
      if (PlainBytes(v)) {
        std::memcpy(out, &v, sizeof v);
        ascii = true;
        return n;
      }
    }
  }
  return StripAndLowerIntoByBytes(text, out, ascii);
}

}  // namespace dictionary_change

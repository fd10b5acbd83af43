/*
 * Guesses the encoding of raw bytes and rewrites lines as code page 865. Feed only tallies: whole
 * UTF-8 characters, breaks in them, and how often each byte above 0x7F occurs. Judgement weighs
 * the tallies afterwards, so it can be asked at any point between feeds. The conversion takes the
 * encoding as an argument and turns each character into a code point (CharacterOf or NextUtf8),
 * then into a byte (TextByteOf, or a table built on first use). Feed and NextUtf8 each hold the
 * UTF-8 rules, so a change to one belongs in the other too.
 */
#include "dictionary_change/text_encoding.h"

#include <array>
#include <cstring>

#include "pc/code_page_865.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace dictionary_change {
namespace {

constexpr std::uint8_t kEndOfText = 26;

// The bytes 128-255 of a Latin-1 or UTF-8 text that code page 865 can hold,
// looked up once instead of searching the table for every character.
std::array<std::int16_t, 256> MakeLatinTable() {
  std::array<std::int16_t, 256> t{};
  for (int cp = 0; cp < 256; ++cp) {
    const std::optional<std::uint8_t> b = pc::ByteOf(static_cast<char32_t>(cp));
    // ASCII maps to itself whatever ByteOf says. Above it, a result below 0x80 becomes -1 just
    // like no result, so only ASCII can map into the low half. The entries are 16 bits wide to
    // hold -1 beside 0-255.
    t[static_cast<std::size_t>(cp)] = cp < 0x80 ? static_cast<std::int16_t>(cp)
                                      : (b && *b >= 0x80) ? static_cast<std::int16_t>(*b)
                                                          : std::int16_t{-1};
  }
  return t;
}

// What Windows-1252 puts in the place of ISO-8859-1's control bytes
// 0x80-0x9F; 0 where it has nothing.
constexpr char32_t kWindows1252Controls[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// How unlike a word's a byte above 0x7F is in each encoding: 0 for a letter
// (in Windows-1252 also the apostrophes a word may hold), 1 for a sign a
// text may hold, 2 for what no text holds (box drawing, control bytes).
constexpr bool IsLetterIn865(std::uint8_t b) {
  return (b >= 0x80 && b <= 0x9B) || b == 0x9D || (b >= 0xA0 && b <= 0xA5) || b == 0xE1;
}
// 0xD7 and 0xF7 are the multiplication and division signs, which sit among the letters.
constexpr bool IsLatinLetter(std::uint8_t b) { return b >= 0xC0 && b != 0xD7 && b != 0xF7; }
constexpr bool Is1252Letter(std::uint8_t b) {
  return b == 0x83 || b == 0x8A || b == 0x8C || b == 0x8E || b == 0x91 || b == 0x92 || b == 0x9A || b == 0x9C ||
         b == 0x9E || b == 0x9F;
}
// There is no middle grade here: whatever is not a letter weighs 2.
constexpr int StrangenessIn865(std::uint8_t b) { return IsLetterIn865(b) ? 0 : 2; }
constexpr int StrangenessInLatin1(std::uint8_t b) { return IsLatinLetter(b) ? 0 : b >= 0xA0 ? 1 : 2; }
constexpr int StrangenessIn1252(std::uint8_t b) {
  if (IsLatinLetter(b) || Is1252Letter(b)) return 0;
  // b must be 0x80 or above. The test for 0xA0 comes first and keeps the index within the table's
  // 32 entries.
  return b >= 0xA0 || kWindows1252Controls[b - 0x80] != 0 ? 1 : 2;
}

const std::array<std::int16_t, 256>& LatinTable() {
  static const std::array<std::int16_t, 256> table = MakeLatinTable();
  return table;
}

}  // namespace

// The state between bytes lives in the object, so a piece may end inside a character and the next
// call goes on with it.
void EncodingDetector::Feed(std::string_view bytes) {
  const char* at = bytes.data();
  const char* const end = at + bytes.size();
  while (at != end) {
    if (Settled()) return;
    // Most of a word list is ASCII without byte 26: thirty-two bytes a step,
    // then eight.
    if (pending_ == 0) {
#if defined(__SSE2__)
      const __m128i end_of_text = _mm_set1_epi8(static_cast<char>(kEndOfText));
      while (end - at >= 32) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + 16));
        // The top bit of each byte lands in the mask, and OR-ing the halves first tests 32 bytes
        // with one branch. Which byte it was does not matter: the loops below find it again, since
        // at has not moved.
        const int high = _mm_movemask_epi8(_mm_or_si128(a, b));
        const int ends = stop_at_end_ ? _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(a, end_of_text),
                                                                       _mm_cmpeq_epi8(b, end_of_text)))
                                      : 0;
        if ((high | ends) != 0) break;
        at += 32;
      }
#endif
      while (end - at >= 8) {
        std::uint64_t v = 0;
        std::memcpy(&v, at, sizeof v);
        constexpr std::uint64_t kOnes = 0x0101010101010101u;
        const std::uint64_t x = v ^ (kOnes * kEndOfText);
        // A byte 26 becomes zero in x, and this expression is nonzero exactly when some byte of x
        // is zero. A borrow can mark a further byte above a real zero, but never without one.
        const bool has_end = ((x - kOnes) & ~x & (kOnes * 0x80)) != 0;
        if ((v & (kOnes * 0x80)) != 0 || (has_end && stop_at_end_)) break;
        at += 8;
      }
      // The steps above may have used up the input, and the next line reads a byte.
      if (at == end) return;
    }
    const auto c = static_cast<std::uint8_t>(*at++);
    // Counted even inside a good UTF-8 character, because whether the text is UTF-8 is only
    // decided in Judgement.
    if (c >= 0x80) ++high_counts_[c - 0x80];
    if (pending_ > 0) {
      if (c >= low_ && c <= high_) {
        // Only the first following byte can have a narrower range; the later ones take any
        // continuation byte.
        low_ = 0x80;
        high_ = 0xBF;
        if (--pending_ == 0) ++characters_;
        continue;
      }
      // The character is broken off; this byte starts afresh.
      ++invalid_;
      // The range must be reset with the count, or a limit set by the broken character would apply
      // to the next one. In C3 C3 A5 the first C3 counts as invalid, and the second still forms a
      // character with A5.
      pending_ = 0;
      low_ = 0x80;
      high_ = 0xBF;
    }
    if (c < 0x80) {
      if (c == kEndOfText && stop_at_end_) ended_ = true;
      continue;
    }
    // The lead byte fixes how many bytes follow and, against overlong forms,
    // surrogates and numbers past U+10FFFF, the range of the first of them.
    if (c >= 0xC2 && c <= 0xDF) {
      pending_ = 1;
    } else if (c >= 0xE0 && c <= 0xEF) {
      pending_ = 2;
      // The limits in numbers: E0 9F BF would be U+07FF, which fits in two bytes; ED A0 80 would
      // be U+D800; F0 8F BF BF would be U+FFFF, which fits in three; F4 90 80 80 would be
      // U+110000.
      if (c == 0xE0) low_ = 0xA0;
      if (c == 0xED) high_ = 0x9F;
    } else if (c >= 0xF0 && c <= 0xF4) {
      pending_ = 3;
      if (c == 0xF0) low_ = 0x90;
      if (c == 0xF4) high_ = 0x8F;
    } else {
      // Reached by stray continuation bytes, C0, C1 and F5-FF. ED A0 80 therefore counts three
      // times: A0 breaks the character, then A0 and 80 each fail to begin one.
      ++invalid_;
    }
  }
}

EncodingJudgement EncodingDetector::Judgement() const {
  EncodingJudgement j;
  // A character cut short by the end is not UTF-8 either.
  const std::uint64_t invalid = invalid_ + (pending_ > 0 ? 1 : 0);
  // One invalid byte is forgiven for every eight characters. C3 A5 86 has one of each, 8 <= 1
  // fails, and the byte counts decide.
  if (characters_ > 0 && invalid * 8 <= characters_) {
    j.encoding = Encoding::kUtf8;
    j.high_bytes = true;
    return j;
  }
  std::uint64_t strange_865 = 0, strange_latin1 = 0, strange_1252 = 0, named_by_1252 = 0;
  for (int b = 0x80; b <= 0xFF; ++b) {
    const std::uint64_t n = high_counts_[static_cast<std::size_t>(b - 0x80)];
    if (n == 0) continue;
    j.high_bytes = true;
    const auto byte = static_cast<std::uint8_t>(b);
    // Each occurrence counts, so a frequent byte outweighs a rare one. From 0xA0 up the two Latin
    // scores are equal; only 0x80-0x9F can separate them.
    strange_865 += n * static_cast<std::uint64_t>(StrangenessIn865(byte));
    strange_latin1 += n * static_cast<std::uint64_t>(StrangenessInLatin1(byte));
    strange_1252 += n * static_cast<std::uint64_t>(StrangenessIn1252(byte));
    if (b < 0xA0 && CharacterOf(byte, Encoding::kWindows1252) != kNoCharacter) named_by_1252 += n;
  }
  if (!j.high_bytes) return j;  // ASCII reads the same in all of them
  Encoding latin = Encoding::kLatin1;
  std::uint64_t strange = strange_latin1;
  // For 92 and E9 (an apostrophe and an e-acute) ISO-8859-1 scores 2 + 0 and Windows-1252 scores
  // 0, so the latter goes on to meet code page 865, which scores 0 + 2.
  if (strange_1252 < strange_latin1 || (strange_1252 == strange_latin1 && named_by_1252 > 0)) {
    latin = Encoding::kWindows1252;
    strange = strange_1252;
  }
  // j.encoding is code page 865 by default, so returning here chooses it. A lone E1 is a letter in
  // all three, 0 against 0, and is marked ambiguous.
  if (strange_865 <= strange) {
    j.ambiguous = strange_865 == strange;
    return j;
  }
  j.encoding = latin;
  return j;
}

Encoding DetectEncoding(std::string_view bytes, bool stop_at_end_of_text) {
  return JudgeEncoding(bytes, stop_at_end_of_text).encoding;
}

EncodingJudgement JudgeEncoding(std::string_view bytes, bool stop_at_end_of_text) {
  EncodingDetector detector(stop_at_end_of_text);
  detector.Feed(bytes);
  return detector.Judgement();
}

std::string_view EncodingName(Encoding encoding) {
  switch (encoding) {
    case Encoding::kUtf8:
      return "UTF-8";
    case Encoding::kLatin1:
      return "ISO-8859-1";
    case Encoding::kWindows1252:
      return "Windows-1252";
    case Encoding::kCodePage865:
      break;
  }
  return "code page 865";
}

// Outside 0x80-0x9F of Windows-1252 the byte is its own code point, as Unicode begins with
// ISO-8859-1. The other encodings pass through unchanged too, so callers must deal with UTF-8 and
// code page 865 first.
char32_t CharacterOf(std::uint8_t byte, Encoding encoding) {
  if (encoding == Encoding::kWindows1252 && byte >= 0x80 && byte < 0xA0) {
    const char32_t c = kWindows1252Controls[byte - 0x80];
    return c == 0 ? kNoCharacter : c;
  }
  return byte;
}

std::optional<std::uint8_t> TextByteOf(char32_t code_point) {
  // The typographic apostrophe of word processors stands for the one the
  // dictionaries hold.
  if (code_point == 0x2019) return static_cast<std::uint8_t>('\'');
  if (code_point < 0x100) {
    const std::int16_t b = LatinTable()[code_point];
    if (b < 0) return std::nullopt;
    return static_cast<std::uint8_t>(b);
  }
  const std::optional<std::uint8_t> b = pc::ByteOf(code_point);
  // Refuses low bytes as the table does: U+263A, the picture of byte 1, must not become a control
  // byte.
  if (b && *b >= 0x80) return b;
  return std::nullopt;
}

// Reads *at at once, so at must not equal end. Each call moves at least one byte, which is what
// ends the callers' loops.
char32_t NextUtf8(const char*& at, const char* end) {
  const auto c = static_cast<std::uint8_t>(*at);
  if (c < 0x80) {
    ++at;
    return c;
  }
  int more = 0;
  char32_t cp = 0;
  std::uint8_t low = 0x80, high = 0xBF;
  if (c >= 0xC2 && c <= 0xDF) {
    more = 1;
    cp = c & 0x1F;
  } else if (c >= 0xE0 && c <= 0xEF) {
    more = 2;
    cp = c & 0x0F;
    if (c == 0xE0) low = 0xA0;
    if (c == 0xED) high = 0x9F;
  } else if (c >= 0xF0 && c <= 0xF4) {
    more = 3;
    cp = c & 0x07;
    if (c == 0xF0) low = 0x90;
    if (c == 0xF4) high = 0x8F;
  } else {
    ++at;
    return kNoCharacter;
  }
  // p runs ahead while at stays on the lead byte, so a failure can step over that byte alone and
  // the rest is tried afresh.
  const char* p = at + 1;
  for (int i = 0; i < more; ++i, ++p) {
    if (p == end) {
      ++at;
      return kNoCharacter;
    }
    const auto b = static_cast<std::uint8_t>(*p);
    if (b < low || b > high) {
      ++at;
      return kNoCharacter;
    }
    low = 0x80;
    high = 0xBF;
    // Six bits join per byte: E2 82 AC gives 2, then 0x82, then 0x20AC.
    cp = cp << 6 | (b & 0x3F);
  }
  at = p;
  return cp;
}

bool AppendCodePage865(std::string_view line, Encoding encoding, std::size_t max_chars, std::string& out) {
  if (encoding == Encoding::kCodePage865) {
    // substr cuts at the line's end when the line is shorter. Nothing here clears out.
    out.append(line.substr(0, max_chars));
    return true;
  }
  const std::array<std::int16_t, 256>& latin = LatinTable();
  bool all = true;
  const auto* at = reinterpret_cast<const std::uint8_t*>(line.data());
  const auto* const end = at + line.size();
  for (std::size_t n = 0; n < max_chars && at != end; ++n) {
    const std::uint8_t c = *at;
    // ASCII as it stands, and in UTF-8 the two-byte forms of U+0080-U+00FF
    // by table.
    if (c < 0x80) {
      out += static_cast<char>(c);
      ++at;
      continue;
    }
    if (encoding != Encoding::kUtf8) {
      const char32_t cp = CharacterOf(c, encoding);
      const std::optional<std::uint8_t> b = cp == kNoCharacter ? std::nullopt : TextByteOf(cp);
      // A byte without a counterpart goes out unchanged: the euro sign 0x80 of Windows-1252 stays
      // 0x80, and the result is false.
      out += static_cast<char>(b ? *b : c);
      all = all && b.has_value();
      ++at;
      continue;
    }
    // A lead byte at the line's end or without a continuation byte falls through to NextUtf8,
    // which takes it as one invalid byte.
    if ((c == 0xC2 || c == 0xC3) && end - at >= 2 && (at[1] & 0xC0) == 0x80) {
      // C3 A5 gives 3 << 6 | 0x25 = 0xE5, whose entry is 0x86. These two lead bytes reach just
      // 0x80-0xFF, so the index stays in the table.
      const std::int16_t b = latin[static_cast<std::size_t>((c & 0x1F) << 6 | (at[1] & 0x3F))];
      if (b >= 0) {
        out += static_cast<char>(b);
      } else {
        all = false;
        out.append(reinterpret_cast<const char*>(at), 2);
      }
      at += 2;
      continue;
    }
    const char* p = reinterpret_cast<const char*>(at);
    const char32_t cp = NextUtf8(p, reinterpret_cast<const char*>(end));
    const std::optional<std::uint8_t> b = cp == kNoCharacter ? std::nullopt : TextByteOf(cp);
    if (b) {
      out += static_cast<char>(*b);
    } else {
      all = false;
      // p has moved past the whole character, or past one byte if it was invalid; either way it
      // uses up one of max_chars.
      out.append(reinterpret_cast<const char*>(at), static_cast<std::size_t>(p - reinterpret_cast<const char*>(at)));
    }
    at = reinterpret_cast<const std::uint8_t*>(p);
  }
  return all;
}

// Must give the same bytes and the same result as AppendCodePage865 for any input; the test
// compares the two.
bool AppendCodePage865ByCharacters(std::string_view line, Encoding encoding, std::size_t max_chars,
                                   std::string& out) {
  if (encoding == Encoding::kCodePage865) {
    out.append(line.substr(0, max_chars));
    return true;
  }
  bool all = true;
  const char* at = line.data();
  const char* end = at + line.size();
  for (std::size_t n = 0; n < max_chars && at != end; ++n) {
    const char* start = at;
    char32_t cp = 0;
    if (encoding == Encoding::kLatin1 || encoding == Encoding::kWindows1252) {
      cp = CharacterOf(static_cast<std::uint8_t>(*at++), encoding);
    } else {
      cp = NextUtf8(at, end);
    }
    const std::optional<std::uint8_t> b = cp == kNoCharacter ? std::nullopt : TextByteOf(cp);
    if (b) {
      out += static_cast<char>(*b);
    } else {
      all = false;
      out.append(start, static_cast<std::size_t>(at - start));
    }
  }
  return all;
}

}  // namespace dictionary_change

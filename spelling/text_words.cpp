#include "spelling/text_words.h"

#include <array>
#include <cstdint>
#include <string>

namespace dictionary_tool {
namespace {

enum class Kind : std::uint8_t { kOther, kLetter, kDigit, kApostrophe };

constexpr Kind KindOf(std::uint8_t b) {
  if ((b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z')) return Kind::kLetter;
  if (b >= '0' && b <= '9') return Kind::kDigit;
  if (b == '\'') return Kind::kApostrophe;
  if ((b >= 0x80 && b <= 0x9B) || b == 0x9D || (b >= 0xA0 && b <= 0xA5) || b == 0xE1) return Kind::kLetter;
  return Kind::kOther;
}

// One character of the text: where it starts and ends, its code page 865 byte.
struct Character {
  std::size_t begin = 0, end = 0;
  std::uint8_t byte = 0;
  Kind kind = Kind::kOther;
};

// Every character through the decoder.
Character NextByDecoding(std::string_view text, std::size_t at, dictionary_change::Encoding encoding) {
  Character c;
  c.begin = at;
  c.end = at + 1;
  const auto raw = static_cast<std::uint8_t>(text[at]);
  char32_t cp = dictionary_change::kNoCharacter;
  if (encoding == dictionary_change::Encoding::kUtf8) {
    const char* p = text.data() + at;
    cp = dictionary_change::NextUtf8(p, text.data() + text.size());
    c.end = static_cast<std::size_t>(p - text.data());
  } else if (encoding == dictionary_change::Encoding::kLatin1 || encoding == dictionary_change::Encoding::kWindows1252) {
    cp = dictionary_change::CharacterOf(raw, encoding);
  } else {
    c.byte = raw;
    c.kind = KindOf(raw);
    return c;
  }
  // The typographic apostrophe becomes ' here as in word lists.
  const auto b = cp == dictionary_change::kNoCharacter ? std::nullopt : dictionary_change::TextByteOf(cp);
  if (b) {
    c.byte = *b;
    c.kind = KindOf(*b);
  }
  return c;
}

constexpr std::array<Kind, 128> MakeAsciiKinds() {
  std::array<Kind, 128> t{};
  for (int b = 0; b < 128; ++b) t[static_cast<std::size_t>(b)] = KindOf(static_cast<std::uint8_t>(b));
  return t;
}
constexpr std::array<Kind, 128> kAsciiKinds = MakeAsciiKinds();

// A byte below 128 is the same character in every encoding: taken as it is.
Character NextTakingAscii(std::string_view text, std::size_t at, dictionary_change::Encoding encoding) {
  const auto raw = static_cast<std::uint8_t>(text[at]);
  if (raw < 0x80) return Character{at, at + 1, raw, kAsciiKinds[raw]};
  if (encoding == dictionary_change::Encoding::kCodePage865) return Character{at, at + 1, raw, KindOf(raw)};
  return NextByDecoding(text, at, encoding);
}

template <Character (*Next)(std::string_view, std::size_t, dictionary_change::Encoding)>
void ForEachWord(std::string_view text, dictionary_change::Encoding encoding, const TextWordVisitor& visit) {
  std::string word;
  std::size_t at = 0;
  while (at < text.size()) {
    Character c = Next(text, at, encoding);
    if (c.kind != Kind::kLetter && c.kind != Kind::kDigit) {
      at = c.end;
      continue;
    }
    const std::size_t begin = c.begin;
    std::size_t end = c.end;
    bool letter = c.kind == Kind::kLetter;
    word.assign(1, static_cast<char>(c.byte));
    Kind last = c.kind;
    at = c.end;
    while (at < text.size()) {
      c = Next(text, at, encoding);
      if (c.kind == Kind::kLetter || c.kind == Kind::kDigit) {
        word += static_cast<char>(c.byte);
        letter = letter || c.kind == Kind::kLetter;
        last = c.kind;
        end = at = c.end;
        continue;
      }
      if (c.kind == Kind::kApostrophe && last == Kind::kLetter && c.end < text.size()) {
        const Character after = Next(text, c.end, encoding);
        if (after.kind == Kind::kLetter) {
          word += '\'';
          word += static_cast<char>(after.byte);
          letter = true;
          last = Kind::kLetter;
          end = at = after.end;
          continue;
        }
      }
      break;
    }
    if (letter) visit(text.substr(begin, end - begin), word);
  }
}

}  // namespace

void ForEachTextWord(std::string_view text, dictionary_change::Encoding encoding, const TextWordVisitor& visit) {
  ForEachWord<NextTakingAscii>(text, encoding, visit);
}

void ForEachTextWordByDecoding(std::string_view text, dictionary_change::Encoding encoding,
                               const TextWordVisitor& visit) {
  ForEachWord<NextByDecoding>(text, encoding, visit);
}

std::size_t WordSafeCut(std::string_view text) {
  for (std::size_t i = text.size(); i > 0; --i) {
    const auto b = static_cast<std::uint8_t>(text[i - 1]);
    if (b < 0x80 && kAsciiKinds[b] == Kind::kOther) return i;
  }
  return 0;
}

}  // namespace dictionary_tool

#include "spelling/text_words.h"

#include <array>
#include <cstdint>
#include <string>

#include "dictionary_change/word_normalisation.h"

namespace dictionary_tool {
namespace {

enum class Kind : std::uint8_t { kOther, kLetter, kDigit, kApostrophe, kHyphen };

constexpr Kind KindOf(std::uint8_t b) {
  if ((b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z')) return Kind::kLetter;
  if (b >= '0' && b <= '9') return Kind::kDigit;
  if (b == '\'') return Kind::kApostrophe;
  if (b == '-') return Kind::kHyphen;
  if ((b >= 0x80 && b <= 0x9B) || b == 0x9D || (b >= 0xA0 && b <= 0xA5) || b == 0xE1) return Kind::kLetter;
  return Kind::kOther;
}

constexpr bool IsBlank(std::uint8_t b) { return b == ' ' || (b >= '\t' && b <= '\r'); }
// Bytes that may make a run among blanks a URL, an address or a path.
constexpr bool IsMark(std::uint8_t b) { return b == ':' || b == '@' || b == '/' || b == '\\'; }

// A word part longer than a dictionary stores is no word; a token is held
// no longer than a few of them (hyphened), in bounded memory.
constexpr std::size_t kLongestPart = dictionary_change::kLineCharacters;
constexpr std::size_t kLongestToken = 4 * dictionary_change::kLineCharacters;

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

bool IsAlphanumeric(char c) {
  const auto b = static_cast<std::uint8_t>(c);
  return b >= 0x80 || kAsciiKinds[b] == Kind::kLetter || kAsciiKinds[b] == Kind::kDigit;
}

bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
  if (s.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    const char c = s[i];
    if ((c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c) != prefix[i]) return false;
  }
  return true;
}

// Whether a run among blanks (holding one of the marks) is a URL, an
// e-mail address or a file path, told by its ASCII bytes alone.
bool IsNoText(std::string_view run) {
  // Quotes and brackets around it are not part of it.
  while (!run.empty() && std::string_view("\"'([{<").find(run.front()) != std::string_view::npos) run.remove_prefix(1);
  while (!run.empty() && std::string_view("\"')]}>.,;:!?").find(run.back()) != std::string_view::npos)
    run.remove_suffix(1);
  if (run.empty()) return false;
  if (run.find("://") != std::string_view::npos || StartsWithNoCase(run, "www.") || StartsWithNoCase(run, "mailto:"))
    return true;
  if (const std::size_t at = run.find('@'); at != std::string_view::npos && at > 0 && IsAlphanumeric(run[at - 1]) &&
                                             at + 1 < run.size() && IsAlphanumeric(run[at + 1]) &&
                                             run.find('.', at) != std::string_view::npos)
    return true;
  if (run.front() == '/' || run.front() == '\\' || run.starts_with("~/") || run.starts_with("./") ||
      run.starts_with("../"))
    return run.size() > 1;
  if (run.size() >= 3 && run[1] == ':' && run[2] == '\\') return true;
  if (run.find('\\') != std::string_view::npos) return true;
  // dir/name.ext: a slash, then a name with an extension.
  if (const std::size_t slash = run.rfind('/'); slash != std::string_view::npos && slash > 0) {
    const std::size_t dot = run.find('.', slash);
    return dot != std::string_view::npos && dot + 1 < run.size() && IsAlphanumeric(run[dot + 1]);
  }
  return false;
}

// Past the run among blanks that starts at `at` when it is no text, else `at`.
std::size_t PastNoText(std::string_view text, std::size_t at) {
  std::size_t end = at;
  bool marked = false;
  while (end < text.size() && !IsBlank(static_cast<std::uint8_t>(text[end]))) {
    marked = marked || IsMark(static_cast<std::uint8_t>(text[end])) ||
             (text[end] == '.' && end >= at + 3 && StartsWithNoCase(text.substr(end - 3), "www"));
    ++end;
  }
  return marked && IsNoText(text.substr(at, end - at)) ? end : at;
}

template <Character (*Next)(std::string_view, std::size_t, dictionary_change::Encoding)>
void ForEachWord(std::string_view text, dictionary_change::Encoding encoding, const TextWordVisitor& visit,
                 bool inside_run) {
  std::string word;
  std::size_t at = 0;
  if (inside_run) {
    while (at < text.size()) {
      const Character c = Next(text, at, encoding);
      if (c.kind != Kind::kLetter && c.kind != Kind::kDigit) break;
      at = c.end;
    }
  }
  // The run among blanks that `at` is in is looked at (is it a URL, ...?)
  // only when something other than a blank stands beside a word in it:
  // before any of its words is visited, so that none of a URL is.
  bool looked = inside_run;
  std::size_t run = 0;  // where it starts
  const auto no_text = [&] {
    looked = true;
    const std::size_t past = PastNoText(text, run);
    if (past == run) return false;
    at = past;
    return true;
  };
  while (at < text.size()) {
    Character c = Next(text, at, encoding);
    if (c.kind != Kind::kLetter && c.kind != Kind::kDigit) {
      if (IsBlank(static_cast<std::uint8_t>(text[at]))) {
        looked = false;
        run = c.end;
      } else if (!looked && no_text()) {
        continue;
      }
      at = c.end;
      continue;
    }
    const std::size_t begin = c.begin;
    std::size_t end = c.end;
    bool digit = c.kind == Kind::kDigit;
    std::size_t part = 1;     // letters since the last hyphen
    bool overlong = false;
    word.assign(1, static_cast<char>(c.byte));
    at = c.end;
    const auto take = [&](const Character& t) {
      if (word.size() < kLongestToken) {
        word += static_cast<char>(t.byte);
      } else {
        overlong = true;
      }
    };
    while (at < text.size()) {
      c = Next(text, at, encoding);
      if (c.kind == Kind::kLetter || c.kind == Kind::kDigit) {
        take(c);
        digit = digit || c.kind == Kind::kDigit;
        overlong = overlong || ++part > kLongestPart;
        end = at = c.end;
        continue;
      }
      // An apostrophe between two letters, a hyphen between two letters
      // or digits.
      const auto last = static_cast<std::uint8_t>(word.back());
      const bool joins = (c.kind == Kind::kApostrophe && KindOf(last) == Kind::kLetter) || c.kind == Kind::kHyphen;
      if (joins && c.end < text.size()) {
        const Character after = Next(text, c.end, encoding);
        if (after.kind == Kind::kLetter || (c.kind == Kind::kHyphen && after.kind == Kind::kDigit)) {
          take(c);
          take(after);
          digit = digit || after.kind == Kind::kDigit;
          if (c.kind == Kind::kHyphen) {
            part = 1;
          } else {
            overlong = overlong || (part += 2) > kLongestPart;
          }
          end = at = after.end;
          continue;
        }
      }
      break;
    }
    if (!looked && at < text.size() && !IsBlank(static_cast<std::uint8_t>(text[at])) && no_text()) continue;
    if (!digit && !overlong) visit(text.substr(begin, end - begin), word);
  }
}

}  // namespace

void ForEachTextWord(std::string_view text, dictionary_change::Encoding encoding, const TextWordVisitor& visit,
                     bool inside_run) {
  ForEachWord<NextTakingAscii>(text, encoding, visit, inside_run);
}

void ForEachTextWordByDecoding(std::string_view text, dictionary_change::Encoding encoding,
                               const TextWordVisitor& visit, bool inside_run) {
  ForEachWord<NextByDecoding>(text, encoding, visit, inside_run);
}

std::size_t WordSafeCut(std::string_view text, bool* inside_run) {
  if (inside_run != nullptr) *inside_run = false;
  for (std::size_t i = text.size(); i > 0; --i) {
    if (IsBlank(static_cast<std::uint8_t>(text[i - 1]))) return i;
  }
  if (text.size() < kLongestHeldRun) return 0;
  for (std::size_t i = text.size(); i > 0; --i) {
    const auto b = static_cast<std::uint8_t>(text[i - 1]);
    if (b < 0x80 && kAsciiKinds[b] != Kind::kLetter && kAsciiKinds[b] != Kind::kDigit) return i;
  }
  // Not inside a UTF-8 character: before the last byte that starts one.
  std::size_t cut = text.size();
  while (cut > 1 && (static_cast<std::uint8_t>(text[cut - 1]) & 0xC0) == 0x80) --cut;
  if (cut > 1) --cut;
  if (inside_run != nullptr) *inside_run = true;
  return cut;
}

}  // namespace dictionary_tool

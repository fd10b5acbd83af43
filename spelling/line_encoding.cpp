/*
 * Decides which encoding a line is in and carries text between that encoding and code page 865,
 * the form dictionary words have. Judging comes first, and its result is handed to the conversions
 * in both directions. A conversion that can fail returns nullopt rather than a text with
 * characters missing.
 */
#include "spelling/line_encoding.h"

#include <cctype>
#include <cstdint>

#include "spelling/code_page_text.h"
#include "pc/code_page_865.h"

namespace dictionary_tool {

using dictionary_change::Encoding;

// Empty text is valid. ASCII bytes are stepped over here; for the rest the loop relies on NextUtf8
// to move `at` forward.
bool IsValidUtf8(std::string_view text) {
  const char* at = text.data();
  const char* end = at + text.size();
  while (at < end) {
    if (static_cast<std::uint8_t>(*at) < 0x80) {
      ++at;
      continue;
    }
    if (dictionary_change::NextUtf8(at, end) == dictionary_change::kNoCharacter) return false;
  }
  return true;
}

// Plain ASCII counts as UTF-8; a lone byte E5 is not valid there, so its line is read as
// ISO-8859-1.
Encoding JudgeLineEncoding(std::string_view line, std::optional<Encoding> named) {
  if (named) return *named;
  return IsValidUtf8(line) ? Encoding::kUtf8 : Encoding::kLatin1;
}

std::optional<std::string> InLineEncoding(std::string_view code_page_865, Encoding encoding) {
  if (encoding == Encoding::kCodePage865) return std::string(code_page_865);
  if (encoding == Encoding::kUtf8) return Utf8Of(code_page_865);
  std::string out;
  out.reserve(code_page_865.size());
  for (const char c : code_page_865) {
    const auto b = static_cast<std::uint8_t>(c);
    const char32_t cp = b < 0x80 ? b : pc::GlyphOf(b);
    // ISO-8859-1 bytes equal the first 256 code points: byte 86 is U+00E5 and becomes E5, but 9F
    // is U+0192 and has no form.
    if (cp > 0xFF) return std::nullopt;
    out += static_cast<char>(cp);
  }
  return out;
}

std::optional<std::string> CodePage865Of(std::string_view text, Encoding encoding) {
  std::string out;
  if (!dictionary_change::AppendCodePage865(text, encoding, text.size(), out)) return std::nullopt;
  return out;
}

std::string Utf8OfLine(std::string_view text, Encoding encoding) {
  if (encoding == Encoding::kCodePage865) return Utf8Of(text);
  if (encoding == Encoding::kUtf8) return std::string(text);
  std::string out;
  for (const char c : text) pc::AppendUtf8(out, static_cast<std::uint8_t>(c));
  return out;
}

std::optional<Encoding> IspellEncodingNamed(std::string_view name) {
  std::string n;
  // ISO_8859-1 and iso-8859-1 both become iso88591.
  for (const char c : name)
    if (c != '-' && c != '_') n += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (n == "utf8") return Encoding::kUtf8;
  if (n == "iso88591" || n == "latin1" || n == "l1") return Encoding::kLatin1;
  if (n == "cp865" || n == "ibm865") return Encoding::kCodePage865;
  return std::nullopt;
}

}  // namespace dictionary_tool

/*
 * Carries words between code page 865 and other encodings. For output, stored bytes become UTF-8;
 * for input, a command-line argument becomes code page 865, under the encoding the user chose or,
 * failing that, a detected one. EncodingNote words the notice for a text whose encoding was
 * judged.
 */
#include "dictionary_tool/code_page_text.h"

#include <cstdint>

#include "pc/code_page_865.h"

namespace dictionary_tool {

std::string Utf8Of(std::string_view code_page_865) {
  std::string out;
  out.reserve(code_page_865.size() * 2);
  AppendUtf8Of(code_page_865, out);
  return out;
}

void AppendUtf8Of(std::string_view code_page_865, std::string& out) {
  // Words are mostly plain ASCII: each run of it goes over in one append.
  const auto plain = [](char c) {
    // Control bytes and 127 do not count as plain: like the high bytes, they go through GlyphOf.
    const auto b = static_cast<std::uint8_t>(c);
    return b >= 32 && b < 127;
  };
  std::size_t at = 0;
  while (at < code_page_865.size()) {
    std::size_t end = at;
    while (end < code_page_865.size() && plain(code_page_865[end])) ++end;
    out.append(code_page_865.data() + at, end - at);
    // The run reached the end, so there is no byte at `end` to convert. Otherwise exactly one
    // follows: for "ab", 0x84, "c" the first pass appends "ab" and one glyph, and `at` becomes 3.
    if (end == code_page_865.size()) break;
    pc::AppendUtf8(out, pc::GlyphOf(static_cast<std::uint8_t>(code_page_865[end])));
    at = end + 1;
  }
}

std::optional<std::string> ArgumentWord(std::string_view argument,
                                        std::optional<dictionary_change::Encoding> encoding) {
  const dictionary_change::Encoding e = encoding ? *encoding : dictionary_change::DetectEncoding(argument, false);
  std::string out;
  // No value when the conversion fails; LookUpWords then answers "not found" for that word.
  if (!dictionary_change::AppendCodePage865(argument, e, argument.size(), out)) return std::nullopt;
  return out;
}

std::optional<dictionary_change::Encoding> EncodingNamed(std::string_view name) {
  if (name == "utf8") return dictionary_change::Encoding::kUtf8;
  if (name == "cp865") return dictionary_change::Encoding::kCodePage865;
  if (name == "latin1") return dictionary_change::Encoding::kLatin1;
  if (name == "cp1252") return dictionary_change::Encoding::kWindows1252;
  return std::nullopt;
}

std::string EncodingNote(const std::string& name, const dictionary_change::EncodingJudgement& judgement) {
  if (!judgement.high_bytes || judgement.encoding == dictionary_change::Encoding::kUtf8) return {};
  std::string note = name + ": read as " + std::string(dictionary_change::EncodingName(judgement.encoding));
  if (judgement.ambiguous)
    return note + ", though its bytes are letters in ISO-8859-1 too (--from latin1 or cp1252 reads it so)";
  return note + " (--from utf8, cp865, latin1 or cp1252 reads it otherwise)";
}

}  // namespace dictionary_tool

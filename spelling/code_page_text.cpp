#include "spelling/code_page_text.h"

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

#include "dictionary/byte_runs.h"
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
    const auto b = static_cast<std::uint8_t>(c);
    return b >= 32 && b < 127;
  };
  std::size_t at = 0;
  while (at < code_page_865.size()) {
    std::size_t end = at;
    while (end < code_page_865.size() && plain(code_page_865[end])) ++end;
    out.append(code_page_865.data() + at, end - at);
    if (end == code_page_865.size()) break;
    pc::AppendUtf8(out, pc::GlyphOf(static_cast<std::uint8_t>(code_page_865[end])));
    at = end + 1;
  }
}

char* PutUtf8Of(std::string_view code_page_865, char* out) {
  // Each byte's UTF-8 in the low bytes of one number, its length in the top
  // byte: a character is one load and one store.
  static const std::array<std::uint32_t, 256> utf8 = [] {
    std::array<std::uint32_t, 256> table{};
    for (unsigned b = 0; b < 256; ++b) {
      const char byte = static_cast<char>(b);
      std::string one;
      AppendUtf8Of(std::string_view(&byte, 1), one);  // at most three bytes: code page 865 shows no more
      std::uint32_t packed = static_cast<std::uint32_t>(one.size()) << 24;
      for (std::size_t i = 0; i < one.size(); ++i) packed |= std::uint32_t{static_cast<std::uint8_t>(one[i])} << (8 * i);
      table[b] = packed;
    }
    return table;
  }();
  // Eight bytes a step while they are plain ASCII, as they go over as they
  // are: printable, none below 0x20 or from 0x7F on.
  constexpr std::uint64_t kHigh = 0x8080808080808080u;
  const auto plain = [](std::uint64_t x) {
    return (x & kHigh) == 0 && ((x + 0x6060606060606060u) & kHigh) == kHigh && ((x + 0x0101010101010101u) & kHigh) == 0;
  };
  const auto* in = reinterpret_cast<const std::uint8_t*>(code_page_865.data());
  std::size_t at = 0;
  const std::size_t size = code_page_865.size();
  if constexpr (std::endian::native == std::endian::little) {
    for (; size - at >= 8; at += 8) {
      std::uint64_t x = 0;
      std::memcpy(&x, in + at, sizeof x);
      if (!plain(x)) break;
      std::memcpy(out, &x, sizeof x);
      out += 8;
    }
    if (const std::size_t rest = size - at; rest > 0 && rest < 8) {
      // The bytes past the end taken as letters for the test; the store of
      // eight lies inside the room of at least two characters.
      const std::uint64_t x = dictionary::LoadBelowEight(in + at, rest);
      if (plain(x | (0x6161616161616161u << (8 * rest)))) {
        std::memcpy(out, &x, sizeof x);
        return out + rest;
      }
    }
  }
  for (const char c : code_page_865.substr(at)) {
    const std::uint32_t packed = utf8[static_cast<std::uint8_t>(c)];
    if constexpr (std::endian::native == std::endian::little) {
      std::memcpy(out, &packed, sizeof packed);
    } else {
      for (std::size_t i = 0; i < 3; ++i) out[i] = static_cast<char>(packed >> (8 * i));
    }
    out += packed >> 24;
  }
  return out;
}

std::optional<std::string> ArgumentWord(std::string_view argument,
                                        std::optional<dictionary_change::Encoding> encoding) {
  const dictionary_change::Encoding e = encoding ? *encoding : dictionary_change::DetectEncoding(argument, false);
  std::string out;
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

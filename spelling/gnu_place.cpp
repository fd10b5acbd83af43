#include "spelling/gnu_place.h"

#include <cstddef>
#include <utility>

#include "spelling/character_width.h"

namespace dictionary_tool {
namespace {

// How many bytes the UTF-8 character that `lead` starts has (1 for a byte
// that starts none).
std::size_t Utf8Length(unsigned char lead) {
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 1;
}

// The bytes at the end that start a UTF-8 character and are too few for it.
std::size_t CutTail(std::string_view bytes) {
  for (std::size_t back = 1; back <= 3 && back <= bytes.size(); ++back) {
    const auto b = static_cast<unsigned char>(bytes[bytes.size() - back]);
    if ((b & 0xC0) == 0x80) continue;
    return Utf8Length(b) > back ? back : 0;
  }
  return 0;
}

}  // namespace

void GnuPlace::PassCharacter(char32_t c) {
  if (c == '\n') {
    ++line_;
    columns_ = 0;
  } else if (c == '\t') {
    columns_ = (columns_ / 8 + 1) * 8;
  } else if (c < 0x20 || c == 0x7F) {
    columns_ += 2;
  } else {
    columns_ += static_cast<std::uint64_t>(CharacterWidth(c));
  }
}

void GnuPlace::Pass(std::string_view bytes, dictionary_change::Encoding encoding) {
  if (encoding != dictionary_change::Encoding::kUtf8) {
    cut_.clear();
    for (const char b : bytes) {
      const auto u = static_cast<unsigned char>(b);
      PassCharacter(u < 0x80 ? char32_t{u} : char32_t{0xA0});
    }
    return;
  }
  if (!cut_.empty()) {
    // The continuation bytes it still wants go with it; a cut start that
    // the text does not go on counts as its bytes, as in the text whole.
    const std::size_t wanted = Utf8Length(static_cast<unsigned char>(cut_[0])) - cut_.size();
    std::size_t taken = 0;
    while (taken < wanted && taken < bytes.size() && (static_cast<unsigned char>(bytes[taken]) & 0xC0) == 0x80)
      ++taken;
    std::string joined = cut_ + std::string(bytes.substr(0, taken));
    bytes.remove_prefix(taken);
    cut_.clear();
    if (taken < wanted && bytes.empty()) {
      cut_ = std::move(joined);
      return;
    }
    const char* at = joined.data();
    while (at < joined.data() + joined.size()) {
      const char32_t c = dictionary_change::NextUtf8(at, joined.data() + joined.size());
      PassCharacter(c == dictionary_change::kNoCharacter ? char32_t{0xFFFD} : c);
    }
  }
  const std::size_t tail = CutTail(bytes);
  cut_.assign(bytes.substr(bytes.size() - tail));
  bytes.remove_suffix(tail);
  const char* at = bytes.data();
  const char* const end = bytes.data() + bytes.size();
  while (at < end) {
    const auto b = static_cast<unsigned char>(*at);
    if (b < 0x80) {
      PassCharacter(b);
      ++at;
      continue;
    }
    const char32_t c = dictionary_change::NextUtf8(at, end);
    PassCharacter(c == dictionary_change::kNoCharacter ? char32_t{0xFFFD} : c);
  }
}

}  // namespace dictionary_tool

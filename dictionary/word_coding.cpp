#include "dictionary/word_coding.h"

namespace dictionary {

std::size_t EncodeWord(std::string_view word, std::uint8_t* out) {
  const auto& t = coding_tables::kTables;
  if (word.size() > kMaxWordLength) word = word.substr(0, kMaxWordLength);
  std::size_t length = 0;
  bool pending = false;  // the last byte's high half is still free
  auto emit = [&](std::uint8_t nibble) {
    if (pending) {
      out[length - 1] = static_cast<std::uint8_t>(out[length - 1] | (nibble << 4));
    } else {
      out[length++] = nibble;
    }
    pending = !pending;
  };
  for (char c : word) {
    const coding_tables::Nibbles& n = t.nibbles[static_cast<std::uint8_t>(c)];
    for (std::uint8_t i = 0; i < n.count; ++i) emit(n.value[i]);
  }
  if (pending) emit(15);
  return length;
}

std::string EncodeWord(std::string_view word) {
  std::uint8_t buffer[kMaxCodedLength];
  const std::size_t length = EncodeWord(word, buffer);
  return std::string(reinterpret_cast<const char*>(buffer), length);
}

std::size_t DecodeWord(const std::uint8_t* form, std::size_t size, char* out) {
  const std::size_t nibble_count = 2 * size;
  std::size_t next = 0;
  auto take = [&](unsigned& nibble) {
    if (next >= nibble_count) return false;
    const std::uint8_t byte = form[next / 2];
    nibble = (next % 2 == 0) ? (byte & 15u) : (byte >> 4);
    ++next;
    return true;
  };
  std::size_t length = 0;
  unsigned a = 0, b = 0;
  while (length < kMaxWordLength && take(a)) {
    if (a < 12) {
      out[length++] = coding_tables::kAlphabet[a];
      continue;
    }
    if (!take(b)) break;
    if (a < 15 || b < 15) {
      const unsigned base = a == 12 ? 12 : a == 13 ? 28 : a == 14 ? 44 : 60;
      out[length++] = coding_tables::kAlphabet[base + b];
      continue;
    }
    unsigned lo = 0, hi = 0;
    if (!take(lo) || !take(hi)) break;
    out[length++] = static_cast<char>(lo + 16 * hi);
  }
  return length;
}

std::string DecodeWord(std::string_view form) {
  char buffer[kMaxWordLength];
  const std::size_t length =
      DecodeWord(reinterpret_cast<const std::uint8_t*>(form.data()), form.size(), buffer);
  return std::string(buffer, length);
}

}  // namespace dictionary

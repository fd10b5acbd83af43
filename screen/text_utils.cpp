/*
 * Builds changed copies of texts byte by byte, leaving the views passed in untouched. Both case
 * changes test plain letter ranges rather than the locale, so accented bytes pass through.
 */
#include "screen/text_utils.h"

namespace screen {
namespace {
constexpr int kMaxTextLength = 255;

char UpperCaseChar(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
}  // namespace

std::string FillString(char character, int count) {
  // Clamping comes before the cast, where a negative count would turn into a huge size.
  if (count < 0) count = 0;
  if (count > kMaxTextLength) count = kMaxTextLength;
  return std::string(static_cast<std::string::size_type>(count), character);
}

char LowerCaseChar(char character) {
  return character >= 'A' && character <= 'Z' ? static_cast<char>(character - 'A' + 'a') : character;
}

std::string LowerCaseText(std::string_view text) {
  std::string result(text);
  for (char& c : result) c = LowerCaseChar(c);
  return result;
}

std::string UpperCaseText(std::string_view text) {
  std::string result(text);
  for (char& c : result) c = UpperCaseChar(c);
  return result;
}

std::string CapitaliseWords(std::string_view text) {
  std::string result(text);
  for (std::string::size_type i = 0; i < result.size(); ++i) {
    // The previous character is already converted, which does no harm since case changes neither
    // make nor remove blanks.
    const bool word_start = i == 0 || result[i - 1] == ' ';
    result[i] = word_start ? UpperCaseChar(result[i]) : LowerCaseChar(result[i]);
  }
  return result;
}

std::string StripBlanks(std::string_view text) {
  std::string result;
  for (char c : text) {
    // Without the cast, codes above 127 would be negative where char is signed and would be
    // dropped.
    if (static_cast<unsigned char>(c) > 32) result += c;
  }
  return result;
}

}  // namespace screen

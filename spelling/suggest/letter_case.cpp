#include "spelling/suggest/letter_case.h"

#include <array>

#include "dictionary_change/word_normalisation.h"

namespace dictionary_tool::suggest {
namespace {

// The capital of each small letter: the lowering that change files go
// through, turned round, so both directions agree.
struct CaseTable {
  std::array<char, 256> upper{};
  std::array<bool, 256> capital{};
  std::array<bool, 256> small{};
  CaseTable() {
    for (int b = 0; b < 256; ++b) upper[b] = static_cast<char>(b);
    for (int b = 0; b < 256; ++b) {
      const char lower = dictionary_change::LowerChar(static_cast<char>(b));
      if (lower == static_cast<char>(b)) continue;
      upper[static_cast<unsigned char>(lower)] = static_cast<char>(b);
      capital[b] = true;
      small[static_cast<unsigned char>(lower)] = true;
    }
  }
};

const CaseTable& Table() {
  static const CaseTable table;
  return table;
}

}  // namespace

char UpperLetter(char c) { return Table().upper[static_cast<unsigned char>(c)]; }
bool IsCapital(char c) { return Table().capital[static_cast<unsigned char>(c)]; }
bool IsSmallLetter(char c) { return Table().small[static_cast<unsigned char>(c)]; }

}  // namespace dictionary_tool::suggest

// The single-line field editor: a text typed and changed in place on the
// screen, steered by field options and ended by caller-chosen exit keys.
#pragma once
#include <array>
#include <bitset>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace screen {

// Option numbers.
namespace field {
inline constexpr int kNoAutoEnd = 0;       // a full field does not end the edit
inline constexpr int kNoLeadingBlanks = 1;
inline constexpr int kNoBlanks = 2;
inline constexpr int kHidden = 4;          // only fill characters are shown
inline constexpr int kNotEmpty = 5;        // an empty text cannot be confirmed
inline constexpr int kRightAligned = 6;    // DisplayField aligns to the right end
inline constexpr int kBrackets = 8;
inline constexpr int kFillDot = 9;
inline constexpr int kFillBlank = 10;
inline constexpr int kFillStar = 11;
inline constexpr int kNormalColour = 12;
inline constexpr int kHighlightColour = 13;
inline constexpr int kInverseColour = 14;
inline constexpr int kLowerCase = 15;
inline constexpr int kCapitalWords = 16;
inline constexpr int kUpperCase = 17;
}  // namespace field

// A set of option numbers 0 to 23, three bytes: option n is bit n mod 8 of byte n div 8.
struct FieldOptions {
  std::array<std::uint8_t, 3> bytes{};

  constexpr FieldOptions() = default;
  constexpr FieldOptions(std::initializer_list<int> options) {
    for (int n : options) Add(n);
  }
  constexpr bool Has(int n) const {
    return n >= 0 && n < 24 && (bytes[n / 8] >> (n % 8) & 1) != 0;
  }
  constexpr void Add(int n) {
    if (n >= 0 && n < 24) bytes[n / 8] = static_cast<std::uint8_t>(bytes[n / 8] | 1 << (n % 8));
  }
};

using KeySet = std::bitset<256>;   // key codes
using CharSet = std::bitset<256>;  // characters

KeySet MakeKeySet(std::initializer_list<std::uint8_t> keys);

// Case conversion of the text by the options, EditField with the printable
// characters 32 to 126, then DisplayField.
void InputField(int column, int row, std::string& text, int max_length, const KeySet& exit_keys,
                FieldOptions options);

// The edit itself (window-relative position); Enter always ends it. Sets the
// last exit key.
void EditField(int column, int row, std::string& text, int max_length, KeySet exit_keys,
               FieldOptions options, CharSet allowed);

// Draws the field in its state outside editing.
void DisplayField(int column, int row, std::string_view text, int max_length,
                  FieldOptions options);

// previous attribute := current attribute, then the options' colour role if any.
void SelectFieldColour(FieldOptions options);

// The key code that ended the last EditField.
std::uint8_t LastExitKey();

void ResetFieldEditor();

}  // namespace screen

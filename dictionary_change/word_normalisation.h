// A line of a word list made into the word it stands for: blanks out,
// capitals down, in code page 865.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace dictionary_change {

// Of a line only this many characters count, blanks included.
inline constexpr std::size_t kLineCharacters = 50;

// Removes every character whose code is 32 or below, in place.
void StripBlanksInPlace(std::string& text);
// Capitals to small letters: A-Z and the accented capitals of code page 865.
char LowerChar(char c);
void LowerWordInPlace(std::string& text);
std::string LowerWord(std::string_view text);
// StripBlanksInPlace, then LowerWordInPlace, in one pass over the text.
void StripAndLowerInPlace(std::string& text);
// The same from text into out, which has room for text.size() bytes and
// kNormaliseSlack more (stores go past the word's end); returns the word's
// length. ascii tells whether text held bytes below 128 only.
inline constexpr std::size_t kNormaliseSlack = 8;
std::size_t StripAndLowerInto(std::string_view text, char* out, bool& ascii);

}  // namespace dictionary_change

// Text helpers of the library. Texts are bytes of code page 865; the case
// conversions change only the 26 unaccented letters.
#pragma once
#include <string>
#include <string_view>

namespace screen {

// count copies of the character; a negative count gives the empty text and
// at most 255 are made.
std::string FillString(char character, int count);

char LowerCaseChar(char character);
std::string LowerCaseText(std::string_view text);
std::string UpperCaseText(std::string_view text);
// The first character and every one after a blank become capitals, every
// other goes through LowerCaseChar.
std::string CapitaliseWords(std::string_view text);
// The text without every character whose code is 32 or below.
std::string StripBlanks(std::string_view text);

}  // namespace screen

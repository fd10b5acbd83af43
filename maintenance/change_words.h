// The incoming words of a run: lines of the change file made into words, or
// the words of the auxiliary dictionary in a convert run.
#pragma once
#include <string>
#include <string_view>

namespace maintenance {

inline constexpr std::size_t kLineCharacters = 50;

// Removes every character whose code is 32 or below, in place.
void StripBlanksInPlace(std::string& text);
// Capitals to small letters: A-Z and the accented capitals of code page 865.
char LowerChar(char c);
void LowerWordInPlace(std::string& text);
std::string LowerWord(std::string_view text);
// StripBlanksInPlace, then LowerWordInPlace, in one pass over the text.
void StripAndLowerInPlace(std::string& text);

void ResetChangeWords();
// True when no more words will come (tested before each fetch).
bool InputAtEnd();
// The next incoming word, or the end marker. A change file that cannot be
// read to its end ends the run with its message.
std::string_view NextIncomingWord();
// Closes the word source of the run.
void CloseInput();

}  // namespace maintenance

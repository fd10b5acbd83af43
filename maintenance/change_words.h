// The incoming words of a run: lines of the change file made into words, or
// the words of the auxiliary dictionary in a convert run.
#pragma once
#include <cstdint>
#include <string_view>

namespace maintenance {

// Takes the words from the change file just opened, in the encoding its
// bytes show (UTF-8 or code page 865).
void ResetChangeWords();
// True when no more words will come (tested before each fetch).
bool InputAtEnd();
// The next incoming word, or the end marker. A change file that cannot be
// read to its end ends the run with its message.
std::string_view NextIncomingWord();
// Words of the change file passed over: characters outside code page 865.
std::uint64_t SkippedChangeWords();
// Closes the word source of the run.
void CloseInput();

}  // namespace maintenance

// The incoming words of a run: lines of the change file made into words, or
// the words of the auxiliary dictionary in a convert run.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace maintenance {

// Takes the words from the change file just opened, in the encoding its
// bytes show (UTF-8, code page 865, ISO-8859-1 or Windows-1252).
void ResetChangeWords();
// The size of the change file, as the choice of work files takes it.
std::int64_t ChangeFileSize();
// The next incoming word into word (it may be the end marker, which stands
// for no word); false when no more words will come. A change file that
// cannot be read to its end ends the run with its message.
bool NextIncomingWord(std::string_view& word);
// "Change file read as " and the encoding taken, when the file held bytes
// above 0x7F and was not read as UTF-8; else empty.
std::string ChangeFileEncodingLine();
// Words of the change file passed over: characters outside code page 865.
std::uint64_t SkippedChangeWords();
// Closes the word source of the run.
void CloseInput();

}  // namespace maintenance

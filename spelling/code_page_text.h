// Words between code page 865, in which the dictionary holds them, and the
// UTF-8 of a Linux terminal, command line and text files.
#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "dictionary_change/text_encoding.h"

namespace dictionary_tool {

// Each byte as the character code page 865 shows for it.
std::string Utf8Of(std::string_view code_page_865);
// The same, appended to out.
void AppendUtf8Of(std::string_view code_page_865, std::string& out);
// The same into out, which has room for kUtf8Room bytes a character and
// kUtf8Room more (any past the end of the result may be overwritten); gives
// the result's end.
inline constexpr std::size_t kUtf8Room = 4;
char* PutUtf8Of(std::string_view code_page_865, char* out);

// A word given on the command line in code page 865 bytes: in the encoding
// asked for, or else UTF-8 when it reads as UTF-8. Empty when a character
// has no byte there.
std::optional<std::string> ArgumentWord(std::string_view argument,
                                        std::optional<dictionary_change::Encoding> encoding);

// "utf8", "cp865", "latin1" or "cp1252".
std::optional<dictionary_change::Encoding> EncodingNamed(std::string_view name);

// What a user is told of a file read as its bytes were judged: which
// encoding it took and how to ask for another; empty for UTF-8 and for a
// file without bytes above 0x7F. `name` as the file is shown.
std::string EncodingNote(const std::string& name, const dictionary_change::EncodingJudgement& judgement);

}  // namespace dictionary_tool

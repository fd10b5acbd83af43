// The help source QV.TXT turned into output lines of the indexed help file:
// line kinds by their first character, paragraphs filled to the help line
// width, key references replaced by the names of the keys now bound.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "pc/files.h"

namespace help {

inline constexpr char kTextHelpFileName[] = "QV.TXT";
inline constexpr char kPrimaryKeyReference = 16;
inline constexpr char kSecondaryKeyReference = 19;
inline constexpr char kKeyNamesOpen = 2;
inline constexpr char kKeyNamesClose = 3;

// Reads the whole source and writes it through the help file writer, which
// must have been created; closes the last section and reports the longest.
// line_width is 60, or 34 after /40.
void ConvertHelpText(pc::TextReader& source, int line_width);

// Writes one output line from the front of the text and removes it with the
// blank behind it.
void EmitLine(std::string& text);
// For a text longer than the line width: the length of its next output line.
std::size_t FindBreak(std::string_view text);
// Byte 16 or 19 followed by a command code becomes the names of that command's
// primary or secondary keys in brackets 2 and 3, or "(None)".
void InsertKeyNames(std::string& line);
// The command code (modulo 256) at the front of the rest, which loses it.
std::uint8_t ReadSectionCode(std::string& rest);
// One output line per bound function key, with the command it runs.
void AppendKeyList();
// The name of the first command (by code, primary before secondary) bound to
// exactly these keys; empty when there is none or that command has no name.
std::string FindCommandForKey(std::string_view keys);

std::uint16_t SourceLineNumber();
// Back to the state before any build.
void ResetHelpSourceReader();

}  // namespace help

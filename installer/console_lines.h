// The installer's plain console dialogue: fatal messages, questions answered
// by a letter, lines cleared or centred, and files opened for update.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "pc/files.h"

namespace installer {

// Shows the message on a cleared screen, waits for a line and ends the run
// with exit code 1 (Ctrl-Break checking put back first).
[[noreturn]] void FatalError(std::string_view message);

// Writes the question and waits for Y or N (either case); Enter takes the
// default letter ('Y' or 'N'; any other means no default). Extended keys are
// skipped. True for yes.
bool AskYesNo(std::string_view question, char default_letter);

// Writes the prompt and waits for one of the given (upper-case) letters,
// taken without regard to case; the answer is returned in upper case.
// Extended keys are skipped.
char AskLetter(std::string_view prompt, std::string_view letters);

// Blanks the given row from the column to the right edge in the attribute.
void ClearLineFrom(int column, int row, std::uint8_t attribute);

// Blanks the row, then writes the text centred on it.
void CentreOnLine(int row, std::uint8_t attribute, std::string_view text);

// The text centred in a field of the width, padded with the fill character
// on both sides (the odd one on the right); a longer text is cut.
std::string CentreInField(std::string_view text, char fill, int width);

// Opens the file for reading and writing; on failure says why on the console
// and gives false.
bool OpenForUpdate(std::string_view name, pc::File& file);

}  // namespace installer

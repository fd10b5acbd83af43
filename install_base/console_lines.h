// The installer's plain console dialogue: fatal messages, questions answered
// by a letter, lines cleared or centred, and files opened for update.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "pc/files.h"

namespace installer {

// Shows the message on a cleared screen with " - press Enter" behind it (or
// on the next row), waits for a line of input (Enter)
// and ends the run with exit code 1, Ctrl-Break checking put back.
[[noreturn]] void FatalError(std::string_view message);
// The same with the reason in front of "press Enter" (none when empty).
[[noreturn]] void FatalError(std::string_view message, std::string_view reason);

// While a step is under way: a line a fatal error writes under its message
// (empty: none), and what it undoes before the run ends (nullptr: nothing).
void SetFatalErrorNote(std::string note);
void SetFatalErrorCleanup(std::function<void()> cleanup);

// Writes the question with its "(Y/N/<Enter> for d)" tail and waits for Y or
// N in either case; Enter stands for the default letter. Extended keys are
// skipped. The answer is echoed and the line ended; true for Y. Once the key
// input has ended the answer is the default, or N without one.
bool AskYesNo(std::string_view question, char default_letter);

// Writes the prompt and waits for one of the given (capital) letters, typed
// in either case; the answer comes back in capitals and is not echoed.
// Extended keys are skipped. Once the key input has ended the answer is Q
// where it is offered, else N, else the first letter a key can give (keys
// become capitals, so a small letter never answers), or 0 when there is none.
char AskLetter(std::string_view prompt, std::string_view letters);

// Blanks the row from the column (1-80) to the right edge in the attribute.
void ClearLineFrom(int column, int row, std::uint8_t attribute);

// Blanks the row, then writes the text centred on it.
void CentreOnLine(int row, std::uint8_t attribute, std::string_view text);

// The text centred in a field of the width, padded with the fill character
// on both sides (an odd one on the right); a text at least as wide as the
// field comes back as it is. Results are cut to 80 characters.
std::string CentreInField(std::string_view text, char fill, int width);

// Opens an existing file for reading and writing; true when it is open.
bool OpenForUpdate(std::string_view name, pc::File& file);
// Why OpenForUpdate failed with the error number: a file that can be read
// but not written is "read-only", as its owner would say.
std::string UpdateFailureReason(std::string_view name, int code);

}  // namespace installer

// How qvdict meets its user: standard output checked to its end, failures
// told on standard error with the file and the reason, and the end with exit
// code 2.
#pragma once
#include <functional>
#include <string_view>

#include "qvdict/run_failure.h"
#include "spelling/suggest/language.h"
#include "spelling/whole_file.h"

namespace dictionary_tool {

// The dictionary's language as LanguageOfDictionary tells it; a name the
// table lacks ends the run.
const suggest::Language& ToldLanguage(std::string_view named, std::string_view path,
                                      const std::function<const suggest::Language&()>& by_letters);

// A standard stream that was closed when the program started is taken by
// /dev/null, so that no file the program opens gets its number (and its
// text); standard output then counts as failed (EBADF) at its end.
void GuardStandardStreams();

// Text to standard output.
void Out(std::string_view text);
// Standard output written to its end, or the failure told (a full disk).
void FinishOutput();
// 0, or the error that kept standard output from getting its text (flushed).
int OutputFailure();
// The same after a dictionary was changed: the change is done, so a lost
// summary is a warning on standard error and the exit code stays 0.
void FinishOutputOfAChange();

}  // namespace dictionary_tool

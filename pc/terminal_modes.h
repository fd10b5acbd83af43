// The terminal's own modes: raw input while a program runs, and the promise
// that the terminal gets its modes back at every end - normal, fatal, signal.
#pragma once
#include <string>

namespace pc::terminal {

bool IsTerminal(int fd);
// Columns and rows of the terminal on fd; false when it does not say.
bool TerminalSize(int fd, int& columns, int& rows);

// Raw input on the terminal of fd: no line editing, no echo, and the keys that
// would raise signals, stop output, translate CR or quote the next character
// (Ctrl-C, Ctrl-Z, Ctrl-\, Ctrl-S, Ctrl-Q, Ctrl-V, Ctrl-O) delivered as keys.
// With keep_signals (keys come from elsewhere) only echo and line editing go,
// so Ctrl-C still ends the run.
bool EnterRawMode(int fd, bool keep_signals = false);

// Bytes written to output_fd when the terminal is given back (cursor shown,
// styles reset, the cursor below the final screen), for runs that draw on it;
// set again whenever they change. At most 64 bytes are kept.
void SetRestoreSequence(int output_fd, const std::string& bytes);

// Gives the terminal back its modes; does something only the first time after
// EnterRawMode. Safe in a signal handler.
void RestoreTerminal();

// Fatal and ending signals restore the terminal and then take their course;
// a resize is noted. Also restores at exit, whatever way the program ends.
void InstallSignalHandlers();

// Becomes readable after a resize; -1 before InstallSignalHandlers.
int ResizeNoticeFd();
// True once for every burst of resizes; empties the notice.
bool TakeResize();

}  // namespace pc::terminal

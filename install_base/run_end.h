// The installer switches the system's Ctrl-Break checking off for its run and
// puts the kept setting back on every way out.
#pragma once

namespace installer {

// Keeps the current setting, then switches checking off.
void SwitchOffBreakChecking();

// Puts the kept setting back and ends the program with the code.
[[noreturn]] void EndRun(int code);

// Forgets the kept setting; for tests.
void ResetRunEnd();

}  // namespace installer

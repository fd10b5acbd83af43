// Start-up of a program on this machine: the host chosen from what standard
// input and output are, the display answers set from the terminal.
#pragma once

namespace pc {

// Sets up the machine for a program run: arguments, host (terminal, or
// headless when standard input or output is not a terminal), display profile,
// signal handling. A terminal smaller than 80 x 25 gets a message on standard
// error and exit code 1 before anything is drawn.
void Boot(int argc, char** argv);

}  // namespace pc

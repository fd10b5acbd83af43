// Start-up of a program on this machine: the host chosen from what standard
// input and output are, the display answers set from the terminal.
#pragma once

namespace pc {

// The least terminal the programs draw on. A terminal lower than the screen
// shows its row 1 and the part of the others that holds the cursor; below 16
// rows too little of a form or a list would be in view at once.
inline constexpr int kLeastColumns = 80;
inline constexpr int kLeastRows = 16;

// Sets up the machine for a program run: arguments, host, display profile,
// signal handling. The host draws on the terminal of standard output; when
// standard output is not a terminal but standard input is, it draws on the
// controlling terminal and prints the final screen as text on standard
// output; otherwise the run is headless. A terminal smaller than the least
// gets a message naming both sizes on standard error and exit code 1 before
// anything is drawn.
void Boot(int argc, char** argv);

}  // namespace pc

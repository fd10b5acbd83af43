// The installer run: one of the interactive, load and extract jobs on the
// editor executable in the current directory, chosen by the command line.
#pragma once

namespace installer {

// Runs the installer on pc::Arguments(); ends the program with its exit code
// (0, 1 for a fatal error, 20 to 23 for a refused executable or file, 24
// when QV.CFG could not be written).
[[noreturn]] void RunInstaller();

}  // namespace installer

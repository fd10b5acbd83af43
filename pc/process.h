// Process services: the arguments, the end of the program, a pseudo-random number.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace pc {

void SetArguments(int argc, char** argv);
void SetArguments(std::vector<std::string> args);
// Argument 0 is the program's own path.
const std::vector<std::string>& Arguments();

// Ends the program: the host shows the final screen and restores the terminal.
[[noreturn]] void Exit(int code);

// Tests replace the end of the program (it must not return either, e.g. throw).
using ExitHandler = void (*)(int code);
void SetExitHandler(ExitHandler handler);

// A pseudo-random number from 0 to bound - 1 (0 when bound is 0).
std::uint32_t RandomBelow(std::uint32_t bound);

// Puts /dev/null on each standard descriptor (0 to 2) that is closed, so
// that no file opened later takes its number and receives what is meant for
// it. A bit (1 << descriptor) for each one that was closed.
unsigned HoldClosedStandardStreams();

}  // namespace pc

namespace pc {

// --help, -h, /? and --version.
bool IsInfoRequest(std::string_view argument);

// Answers --help, -h and /? (the usage text) and --version on standard output
// without touching the screen or any file; true when one was given and answered.
bool AnswerInfoRequest(int argc, char** argv, const char* usage, const char* version);

}  // namespace pc

// Another program run to its end, as qvdict runs the editor's own tools
// (Vim's :mkspell) on what it exports.
#pragma once
#include <string>
#include <vector>

namespace pc {

struct ChildResult {
  bool started = false;  // false: no such program (or it could not be run)
  int exit_code = -1;    // its exit status, or minus the signal that ended it
  std::string output;    // what it wrote on standard output and standard error
};

// The program found through $PATH, with the arguments; its standard input
// /dev/null. The output it writes is kept up to 64 KB.
ChildResult RunChildProgram(const std::vector<std::string>& command);

// Whether a program of that name is found through $PATH.
bool ProgramOnPath(const std::string& name);

}  // namespace pc

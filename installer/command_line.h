// The installer's switches: /C (extract run), /L<file> (load run) and /40
// (narrow help lines).
#pragma once
#include <string>
#include <vector>

namespace installer {

struct RunSettings {
  bool extract = false;
  bool load = false;
  std::string configuration_name;  // at most 70 characters
  int help_line_width = 60;
};

// Reads the arguments from the first on (argument 0, the program's path, is
// not looked at).
RunSettings ReadCommandLine(const std::vector<std::string>& arguments);

// The arguments with each /L argument cut to its first two characters: a
// file name behind /L holds no switches, also not those of the screen layer.
std::vector<std::string> ArgumentsWithoutFileNames(const std::vector<std::string>& arguments);

}  // namespace installer

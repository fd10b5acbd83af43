// The other spelling programs the tests compare qvdict with, where installed.
#pragma once
#include <string>

namespace peer {

// The program's path found through $PATH; empty when it is not installed.
std::string FindProgram(const std::string& name);

// True when aspell answers with its English dictionary.
bool AspellHasEnglish(const std::string& aspell);

}  // namespace peer

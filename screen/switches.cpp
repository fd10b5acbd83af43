/*
 * Scans the arguments after the program's path for a text, matching letter case exactly and
 * stopping at the first hit.
 */
#include "screen/switches.h"

#include <cstddef>

#include "pc/process.h"

namespace screen {

bool SwitchGiven(std::string_view text) {
  const auto& arguments = pc::Arguments();
  for (std::size_t i = 1; i < arguments.size(); ++i) {
    if (arguments[i].find(text) != std::string::npos) return true;
  }
  return false;
}

}  // namespace screen

#include "spelling/plain_paths.h"

#include <cstdlib>

namespace dictionary_tool {

bool PlainPaths() {
  static const bool plain = std::getenv("QVDICT_PLAIN_PATHS") != nullptr;
  return plain;
}

}  // namespace dictionary_tool

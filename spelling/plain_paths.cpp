/*
 * Asks the test hooks once and keeps the answer thereafter.
 */
#include "spelling/plain_paths.h"

#include "pc/test_hooks.h"

namespace dictionary_tool {

bool PlainPaths() {
  static const bool plain = pc::test_hooks::PlainPaths();
  return plain;
}

}  // namespace dictionary_tool

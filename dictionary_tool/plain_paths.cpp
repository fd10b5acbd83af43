#include "dictionary_tool/plain_paths.h"

#include <algorithm>
#include <cstdlib>
#include <thread>

namespace dictionary_tool {

bool PlainPaths() {
  static const bool plain = std::getenv("QVDICT_PLAIN_PATHS") != nullptr;
  return plain;
}

unsigned WorkerThreads(std::size_t items, std::size_t threshold) {
  if (PlainPaths() || items < threshold) return 1;
  const unsigned cores = std::thread::hardware_concurrency();
  return std::clamp(cores, 1u, 8u);
}

}  // namespace dictionary_tool

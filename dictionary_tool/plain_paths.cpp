/*
 * Picks a thread count for a work and runs it as numbered shares, share 0 on the calling thread,
 * returning once all are done.
 */
#include "dictionary_tool/plain_paths.h"

#include <algorithm>
#include <cstdlib>
#include <system_error>
#include <thread>
#include <vector>

namespace dictionary_tool {

bool PlainPaths() {
  static const bool plain = std::getenv("QVDICT_PLAIN_PATHS") != nullptr;
  return plain;
}

unsigned WorkerThreads(std::size_t items, std::size_t threshold) {
  if (PlainPaths() || items < threshold) return 1;
  const unsigned cores = std::thread::hardware_concurrency();
  // hardware_concurrency may answer 0 when it cannot tell; the clamp makes that 1.
  return std::clamp(cores, 1u, 8u);
}

void SideBySide(std::size_t n, const std::function<void(std::size_t)>& work) {
  std::vector<std::thread> workers;
  std::vector<std::size_t> refused;
  for (std::size_t i = 1; i < n; ++i) {
    try {
      workers.emplace_back(work, i);
    } catch (const std::system_error&) {
      // A thread the system refuses costs only speed: the caller runs its share itself.
      refused.push_back(i);
    }
  }
  if (n > 0) work(0);
  for (const std::size_t i : refused) work(i);
  for (std::thread& w : workers) w.join();
}

}  // namespace dictionary_tool

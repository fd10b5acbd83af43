// Work shared among threads that are kept from one side-by-side step to the
// next.
#pragma once
#include <cstddef>
#include <functional>

namespace dictionary_tool {

// The threads to share a work of `items` among: one below `threshold` (or on
// the plain path), else as many as there are cores, at most eight.
unsigned WorkerThreads(std::size_t items, std::size_t threshold);

// work(0) ... work(n - 1) side by side, work(0) on this thread; back when all
// are done. The other threads are kept for the next call (qvdict never
// forks). A thread the system will not give runs its work here instead,
// after work(0). Callers on several threads at once are served alike.
void SideBySide(std::size_t n, const std::function<void(std::size_t)>& work);

}  // namespace dictionary_tool

// With QVDICT_PLAIN_PATHS set (to anything) in its environment, qvdict
// takes the general path everywhere it has a faster one: every character
// decoded, whole files at once, one thread. Its answers and files are the
// same either way; the tests compare the two.
#pragma once
#include <cstddef>

namespace dictionary_tool {

bool PlainPaths();

// The threads to share a work of `items` among: one below `threshold` (or on
// the plain path), else as many as there are cores, at most eight.
unsigned WorkerThreads(std::size_t items, std::size_t threshold);

}  // namespace dictionary_tool

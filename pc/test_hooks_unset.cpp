// The test settings as a library loaded into someone else's program has
// them: none. Every function of test_hooks.h stands here too, or the link
// takes the other file's and finds two of each. The settings belong to the programs and their tests; a
// provider that read QV_DISK_FULL_AFTER from a user's environment would fail
// the user's writes.
#include "pc/test_hooks.h"

namespace pc::test_hooks {

std::optional<std::uint64_t> KillAtFileStep() { return std::nullopt; }
std::optional<std::uint64_t> DiskFullAfter() { return std::nullopt; }
std::optional<std::uint64_t> LockWaitMilliseconds() { return std::nullopt; }
bool LocksRefused() { return false; }
std::optional<std::uint64_t> PipeWriterWaitMilliseconds() { return std::nullopt; }
std::optional<std::uint64_t> MemoryBudget() { return std::nullopt; }
std::optional<std::uint64_t> HeadlessRows() { return std::nullopt; }
bool PlainPaths() { return false; }
std::optional<std::uint64_t> WorkerThreads() { return std::nullopt; }
std::optional<std::string> LookUpFault() { return std::nullopt; }
void HoldAtFirstSync() {}

}  // namespace pc::test_hooks

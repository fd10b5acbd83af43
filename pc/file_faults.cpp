#include "pc/file_faults.h"

#include <signal.h>
#include <unistd.h>

#include <cstdint>
#include "pc/test_hooks.h"

namespace pc::faults {
namespace {

constexpr std::uint64_t kNever = UINT64_MAX;

struct Counters {
  std::uint64_t kill_at = test_hooks::KillAtFileStep().value_or(kNever);
  std::uint64_t full_after = test_hooks::DiskFullAfter().value_or(kNever);
  std::uint64_t steps = 0;
  std::uint64_t written = 0;
};

Counters& TheCounters() {
  static Counters counters;
  return counters;
}

}  // namespace

void FileStep() {
  Counters& c = TheCounters();
  if (c.kill_at == kNever) return;
  if (++c.steps == c.kill_at) {
    // As a power cut or an out-of-memory kill would: no clean-up at all.
    ::kill(::getpid(), SIGKILL);
    ::_exit(137);
  }
}

bool DiskFullOnRequest() { return TheCounters().full_after != kNever; }

std::size_t WriteAllowance(std::size_t count) {
  Counters& c = TheCounters();
  if (c.full_after == kNever) return count;
  const std::uint64_t room = c.written >= c.full_after ? 0 : c.full_after - c.written;
  const std::size_t allowed = room < count ? static_cast<std::size_t>(room) : count;
  c.written += allowed;
  return allowed;
}

}  // namespace pc::faults

/*
 * Makes file operations fail on request: it kills the process at a chosen step, lets through only
 * a set number of written bytes, or makes a chosen look-up return an error. The entry points share
 * one Counters object, built on the first call to any of them, so the environment is read at that
 * moment and the counts run for the life of the process. FailLookUp replaces only the look-up plan
 * in it.
 */
#include "pc/file_faults.h"

#include <signal.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "pc/test_hooks.h"

namespace pc::faults {
namespace {

constexpr std::uint64_t kNever = UINT64_MAX;

struct LookUpFaultPlan {
  bool on = false;
  int kind = 0;
  std::uint64_t nth = 0;  // 0: every one
  int code = 0;
  std::string path;  // empty: any
  std::uint64_t seen = 0;
};

// "KIND:N:CODE"; anything else: no fault.
LookUpFaultPlan LookUpFromEnvironment() {
  const std::optional<std::string> text = test_hooks::LookUpFault();
  if (!text) return {};
  const std::string_view all(*text);
  const std::size_t first = all.find(':');
  // Without a first colon second stays npos too; npos + 1 would wrap to 0 and search again from
  // the start.
  const std::size_t second = first == std::string_view::npos ? first : all.find(':', first + 1);
  if (second == std::string_view::npos) return {};
  const std::string_view kind = all.substr(0, first);
  LookUpFaultPlan plan;
  if (kind == "stat") {
    plan.kind = static_cast<int>(LookUp::kStat);
  } else if (kind == "lstat") {
    plan.kind = static_cast<int>(LookUp::kLstat);
  } else if (kind == "list") {
    plan.kind = static_cast<int>(LookUp::kList);
  } else {
    return {};
  }
  const std::size_t third = all.find(':', second + 1);
  // For "stat:2:5:/tmp/a:b" the colons are at 4, 6 and 8, so n is "2", code is "5" and the path is
  // "/tmp/a:b", later colons included.
  const std::string n(all.substr(first + 1, second - first - 1)),
      code(all.substr(second + 1, third == std::string_view::npos ? third : third - second - 1));
  if (third != std::string_view::npos) plan.path = std::string(all.substr(third + 1));
  char* end = nullptr;
  plan.nth = std::strtoull(n.c_str(), &end, 10);
  if (n.empty() || *end != '\0') return {};
  plan.code = static_cast<int>(std::strtol(code.c_str(), &end, 10));
  // A code of 0 is refused because LookUpFault returns 0 for success.
  if (code.empty() || *end != '\0' || plan.code <= 0) return {};
  plan.on = true;
  return plan;
}

struct Counters {
  std::uint64_t kill_at = test_hooks::KillAtFileStep().value_or(kNever);
  std::uint64_t full_after = test_hooks::DiskFullAfter().value_or(kNever);
  std::uint64_t steps = 0;
  std::uint64_t written = 0;
  LookUpFaultPlan look_up = LookUpFromEnvironment();
};

Counters& TheCounters() {
  static Counters counters;
  return counters;
}

}  // namespace

void FileStep() {
  Counters& c = TheCounters();
  if (c.kill_at == kNever) return;
  // Counted before comparing, so 1 kills at the first step and 0 is never reached.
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
  // With a limit of 100 and 90 written, a request for 30 is allowed 10, and later ones 0.
  const std::uint64_t room = c.written >= c.full_after ? 0 : c.full_after - c.written;
  const std::size_t allowed = room < count ? static_cast<std::size_t>(room) : count;
  c.written += allowed;
  return allowed;
}

int LookUpFault(LookUp kind, std::string_view path) {
  LookUpFaultPlan& plan = TheCounters().look_up;
  if (!plan.on || plan.kind != static_cast<int>(kind) || (!plan.path.empty() && plan.path != path)) return 0;
  // Only look-ups matching kind and path count towards nth.
  ++plan.seen;
  return plan.nth == 0 || plan.seen == plan.nth ? plan.code : 0;
}

void FailLookUp(LookUp kind, std::uint64_t nth, int code, std::string_view path) {
  LookUpFaultPlan& plan = TheCounters().look_up;
  // Also sets seen to 0, so nth counts from this call.
  plan = {};
  plan.on = code != 0;
  plan.kind = static_cast<int>(kind);
  plan.nth = nth;
  plan.code = code;
  plan.path = std::string(path);
}

}  // namespace pc::faults

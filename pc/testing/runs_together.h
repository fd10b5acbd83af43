// Real programs run side by side, for tests of runs that meet on the same
// files: each run in a thread of its own, started a set time after the one
// before it, and a way to hold a run up at a chosen system call.
#pragma once
#include <string>
#include <vector>

#include "pc/testing/program_run.h"

namespace pc::testing {

// The i-th run starts i * stagger_ms milliseconds after the first; the
// results in the order of the runs.
std::vector<RunResult> RunTogether(const std::vector<RunSpec>& runs, int stagger_ms);

// The first run held at its first sync (QV_HOLD_AT_SYNC) while the second
// runs to its end; then the first goes on. A first run that ends without a
// sync lets the second start then.
std::vector<RunResult> RunWhileHeld(RunSpec held, const RunSpec& other);

// The run killed where it is held at its first sync: its work done up to
// that point, nothing after it.
RunResult RunKilledAtFirstSync(RunSpec run);

// Whether the tracer that delays system calls is there to run.
bool CanDelaySystemCalls();
// The run under strace, the given system call held up by delay_ms at its
// nth call (strace's inject=CALL:delay_enter=...:when=N), or just after it
// (delay_exit), so that another run meets it at a known point.
enum class Delay { kBefore, kAfter };
RunSpec DelayedAt(RunSpec run, const std::string& system_call, int nth, int delay_ms, Delay when = Delay::kBefore);

}  // namespace pc::testing

// Runs of a real program under strace with one read of one file failing with
// EIO, as a failing disk would make it: every read of that file can be made
// to fail in turn.
#pragma once
#include <string>

#include "pc/testing/program_run.h"

namespace pc::testing {

// Whether strace can trace a program here (a container may forbid it).
bool TracingWorks();
// How many reads of the file at path the run makes (-1 when strace cannot run).
int ReadsOf(const RunSpec& run, const std::string& path);
// The run with the nth read (from 1) of the file at path failing with EIO.
RunResult RunWithReadFailing(const RunSpec& run, const std::string& path, int nth);

}  // namespace pc::testing

// Runs of a real program under strace with one read (or another call) of one
// file failing with EIO, as a failing disk would make it: every such call of
// that file can be made to fail in turn.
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
// The same for any system call of the file at path (a folder's too), e.g.
// "newfstatat", "getdents64", "openat", "readlink". strace counts each
// thread's calls apart: the nth call of every thread that makes n fails.
int CallsOf(const RunSpec& run, const std::string& path, const std::string& call);
RunResult RunWithCallFailing(const RunSpec& run, const std::string& path, const std::string& call, int nth,
                             const std::string& error = "EIO");

}  // namespace pc::testing

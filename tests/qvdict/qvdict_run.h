// qvdict started in a scratch folder, as the end-to-end tests run it: the
// words of the arguments, standard input, and variables added to the
// environment; the user's home, configuration and cache folders are the
// scratch folder's.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "pc/testing/program_run.h"
#include "pc/testing/scratch_dir.h"

namespace qvdict_e2e {

inline pc::testing::RunResult Qvdict(const pc::testing::ScratchDir& dir, std::vector<std::string> arguments,
                                     const std::string& input = "",
                                     std::vector<std::pair<std::string, std::string>> environment = {}) {
  // A personal list or any other file under the user's own folders lands in
  // the scratch folder instead, unless the test names them itself.
  for (const char* key : {"XDG_CONFIG_HOME", "XDG_CACHE_HOME", "HOME"}) {
    bool given = false;
    for (const auto& entry : environment) given = given || entry.first == key;
    const std::string k = key;
    if (!given) environment.emplace_back(k, k == "HOME" ? dir.path() : dir.PathOf(k == "XDG_CACHE_HOME" ? "cache" : "config"));
  }
  pc::testing::RunSpec run;
  run.environment = std::move(environment);
  run.program = pc::testing::ProgramPath("qvdict");
  run.arguments = std::move(arguments);
  run.working_directory = dir.path();
  run.stdin_bytes = input;
  run.timeout_seconds = 120;
  pc::testing::RunResult r = pc::testing::RunProgram(run);
  EXPECT_FALSE(r.timed_out);
  return r;
}

}  // namespace qvdict_e2e

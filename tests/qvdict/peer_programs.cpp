/*
 * Looks for a program in the folders of $PATH in order, and tries out aspell's English by running
 * it on one word.
 */
#include "tests/qvdict/peer_programs.h"

#include <cstdlib>
#include <string_view>

#include "pc/files.h"
#include "pc/testing/program_run.h"

namespace peer {

std::string FindProgram(const std::string& name) {
  const char* path = std::getenv("PATH");
  // The fallback is for an unset PATH only; one set but empty finds nothing.
  std::string_view rest = path == nullptr ? "/usr/bin:/bin" : path;
  while (!rest.empty()) {
    const std::size_t colon = rest.find(':');
    // In the last folder colon is npos, so substr takes all that is left.
    const std::string candidate = std::string(rest.substr(0, colon)) + "/" + name;
    pc::FileFacts facts;
    if (pc::FactsOf(candidate, facts) == 0 && facts.regular) return candidate;
    if (colon == std::string_view::npos) break;
    rest.remove_prefix(colon + 1);
  }
  return {};
}

bool AspellHasEnglish(const std::string& aspell) {
  pc::testing::RunSpec run;
  run.program = aspell;
  run.arguments = {"-a", "--lang=en"};
  run.stdin_bytes = "hello\n";
  return pc::testing::RunProgram(run).exit_code == 0;
}

}  // namespace peer

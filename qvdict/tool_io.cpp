#include "qvdict/tool_io.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "pc/process.h"
#include "spelling/language_tags.h"

namespace dictionary_tool {
namespace {

bool output_closed = false;
// The error of the first write that failed: the thread that made it holds
// its errno, and a later flush may have nothing left to write.
std::atomic<int> output_error{0};

}  // namespace

void Out(std::string_view text) {
  // An empty text may have no bytes at all (a list of a dictionary without words).
  if (text.empty()) return;
  errno = 0;
  if (std::fwrite(text.data(), 1, text.size(), stdout) < text.size()) {
    int expected = 0;
    output_error.compare_exchange_strong(expected, errno != 0 ? errno : EIO);
  }
}

void GuardStandardStreams() {
  if ((pc::HoldClosedStandardStreams() & 2u) != 0) output_closed = true;
}

// 0, or the error that kept standard output from getting its text.
int OutputFailure() {
  errno = 0;
  if (output_closed) return EBADF;
  if (const int error = output_error.load(); error != 0) return error;
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) return errno != 0 ? errno : EIO;
  return 0;
}

void FinishOutput() {
  if (const int code = OutputFailure(); code != 0) {
    std::fprintf(stderr, "qvdict: standard output: %s\n", Reason(code).c_str());
    std::exit(kExitError);
  }
}

void FinishOutputOfAChange() {
  if (const int code = OutputFailure(); code != 0)
    std::fprintf(stderr, "qvdict: warning: standard output: %s; the dictionary was changed all the same\n",
                 Reason(code).c_str());
}

const suggest::Language& ToldLanguage(std::string_view named, std::string_view path,
                                      const std::function<const suggest::Language&()>& by_letters) {
  std::optional<dictionary::EngineError> unknown;
  const suggest::Language* told = LanguageOfDictionary(named, path, by_letters, unknown);
  if (told == nullptr) Fail(*unknown);
  return *told;
}

}  // namespace dictionary_tool

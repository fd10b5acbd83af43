/*
 * Holds the argument list and the exit hook for the whole process, and supplies the steps around a
 * run: answering help and version requests, filling closed standard descriptors, and ending
 * through the host. Exit tries the hook first, then finishes the host, flushes the streams and
 * leaves.
 */
#include "pc/process.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string_view>
#include <utility>

#include "pc/host.h"

namespace pc {
namespace {

std::vector<std::string> arguments;
ExitHandler exit_handler = nullptr;

std::mt19937& Generator() {
  // A fixed seed: a run given the same input behaves the same every time.
  static std::mt19937 generator(0x51A7E5EDu);
  return generator;
}

}  // namespace

void SetArguments(int argc, char** argv) {
  std::vector<std::string> args;
  // Null entries are skipped, so later arguments move down a place; a null argv gives an empty
  // list.
  for (int i = 0; i < argc && argv != nullptr; ++i)
    if (argv[i] != nullptr) args.emplace_back(argv[i]);
  SetArguments(std::move(args));
}

void SetArguments(std::vector<std::string> args) { arguments = std::move(args); }

const std::vector<std::string>& Arguments() { return arguments; }

void Exit(int code) {
  if (exit_handler != nullptr) exit_handler(code);
  // A host that fails while finishing may end the program itself; it is
  // then finished only once.
  static bool finishing = false;
  if (!finishing) {
    // Set before Finish, so an Exit called from inside it goes straight on to the flush.
    finishing = true;
    CurrentHost().Finish();
  }
  std::fflush(nullptr);
  std::exit(code);
}

void SetExitHandler(ExitHandler handler) { exit_handler = handler; }

std::uint32_t RandomBelow(std::uint32_t bound) {
  if (bound == 0) return 0;
  // The range includes both ends; a bound of 0 would wrap bound - 1 to the largest value, hence
  // the early return.
  std::uniform_int_distribution<std::uint32_t> pick(0, bound - 1);
  return pick(Generator());
}

}  // namespace pc

namespace pc {

bool IsInfoRequest(std::string_view argument) {
  return argument == "--help" || argument == "-h" || argument == "/?" || argument == "--version";
}

bool AnswerInfoRequest(int argc, char** argv, const char* usage, const char* version) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg(argv[i]);
    if (IsInfoRequest(arg)) {
      std::fputs(arg == "--version" ? version : usage, stdout);
      std::fflush(stdout);
      return true;
    }
  }
  return false;
}

}  // namespace pc

namespace pc {

unsigned HoldClosedStandardStreams() {
  unsigned closed = 0;
  // Going upwards matters: open takes the lowest free number, normally fd itself once those below
  // are filled. With 0 and 2 closed the result is 1 + 4 = 5.
  for (int fd = 0; fd <= 2; ++fd) {
    if (::fcntl(fd, F_GETFD) >= 0 || errno != EBADF) continue;
    closed |= 1u << fd;
    const int null = ::open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
    if (null >= 0 && null != fd) {
      ::dup2(null, fd);
      ::close(null);
    }
  }
  return closed;
}

}  // namespace pc

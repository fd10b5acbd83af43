// Starting a program with pipes for its three standard streams.
#include "pc/testing/program_run.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>

extern char** environ;

namespace pc::testing {
namespace {

// The monotonic clock keeps a change of the system time from moving a deadline.
std::int64_t NowMilliseconds() {
  timespec now {};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<std::int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

// Inherited entries whose key the run sets are dropped, not just followed by the new ones, because
// with two entries of one name the program could find the old value.
std::vector<std::string> Environment(const RunSpec& run) {
  std::vector<std::string> entries;
  for (char** at = environ; *at != nullptr; ++at) {
    std::string entry(*at);
    bool replaced = false;
    for (const auto& [key, value] : run.environment) {
      // The compared length takes in the '=', so a key QV replaces "QV=1" but leaves "QV_ROWS=43"
      // alone.
      if (entry.compare(0, key.size() + 1, key + "=") == 0) replaced = true;
    }
    if (!replaced) entries.push_back(std::move(entry));
  }
  for (const auto& [key, value] : run.environment) entries.push_back(key + "=" + value);
  return entries;
}

// An end still at -1 was never opened, which lets the caller use this after any of its pipe2 calls
// fails.
void CloseBoth(int pipe_ends[2]) {
  if (pipe_ends[0] >= 0) ::close(pipe_ends[0]);
  if (pipe_ends[1] >= 0) ::close(pipe_ends[1]);
}

}  // namespace

// One poll loop feeds the input and collects both outputs, so neither side can block the other on
// a full pipe. The exit status is collected only after the loop is over.
RunResult RunProgram(const RunSpec& run) {
  RunResult result;
  // A program that ends without reading all its keys must not kill the test.
  ::signal(SIGPIPE, SIG_IGN);

  // Everything the child needs is made before the fork: after it, only
  // async-signal-safe calls.
  std::vector<std::string> arguments{run.program};
  arguments.insert(arguments.end(), run.arguments.begin(), run.arguments.end());
  // These pointers lead into the strings of arguments, which must stay unchanged until the fork;
  // envp leans on environment in the same way.
  std::vector<char*> argv;
  for (std::string& a : arguments) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<std::string> environment = Environment(run);
  std::vector<char*> envp;
  for (std::string& e : environment) envp.push_back(e.data());
  envp.push_back(nullptr);

  int in[2] = {-1, -1}, out[2] = {-1, -1}, err[2] = {-1, -1};
  // Close-on-exec leaves the started program only the copies that dup2 makes as 0, 1 and 2. If it
  // kept the write end of its own input, it would never see that input end.
  if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0 || ::pipe2(err, O_CLOEXEC) != 0) {
    CloseBoth(in), CloseBoth(out), CloseBoth(err);
    result.stderr_bytes = std::string("pipe: ") + std::strerror(errno);
    return result;
  }
  // The program's own children, orphaned when it is killed, come to the test
  // to be waited for.
  static const bool subreaper = ::prctl(PR_SET_CHILD_SUBREAPER, 1) == 0;
  (void)subreaper;
  pid_t child = ::fork();
  if (child < 0) {
    CloseBoth(in), CloseBoth(out), CloseBoth(err);
    result.stderr_bytes = std::string("fork: ") + std::strerror(errno);
    return result;
  }
  // The child leads a process group of its own, so one kill of -child reaches what it starts as
  // well. It leaves through _exit, which does not flush stdio buffers copied from the parent.
  if (child == 0) {
    ::setpgid(0, 0);
    ::dup2(in[0], 0);
    ::dup2(out[1], 1);
    ::dup2(err[1], 2);
    if (!run.working_directory.empty() && ::chdir(run.working_directory.c_str()) != 0) {
      static const char kMessage[] = "cannot enter the working directory\n";
      (void)!::write(2, kMessage, sizeof kMessage - 1);
      ::_exit(126);
    }
    ::execve(argv[0], argv.data(), envp.data());
    static const char kMessage[] = "cannot start the program\n";
    (void)!::write(2, kMessage, sizeof kMessage - 1);
    ::_exit(127);
  }
  ::close(in[0]);
  ::close(out[1]);
  ::close(err[1]);
  // The parent's copies of the child's ends are closed by now; an open write end here would keep
  // the output pipes from ever reporting their end.
  int to_child = in[1];
  int from_out = out[0];
  int from_err = err[0];
  ::fcntl(to_child, F_SETFL, O_NONBLOCK);
  if (run.stdin_bytes.empty()) {
    ::close(to_child);
    to_child = -1;
  }

  std::size_t written = 0;
  bool killed = false;
  const std::int64_t deadline = NowMilliseconds() + static_cast<std::int64_t>(run.timeout_seconds) * 1000;
  char chunk[65536];
  // The loop lasts until both outputs are closed, not until the child exits: a background process
  // that still holds one keeps it going up to the deadline.
  while (from_out >= 0 || from_err >= 0) {
    std::int64_t left = deadline - NowMilliseconds();
    const bool held = !run.kill_when_there.empty() && ::access(run.kill_when_there.c_str(), F_OK) == 0;
    // When the deadline has passed and the awaited file is there too, the file wins and timed_out
    // stays false. The second kill covers a child that has not yet made its group.
    if (left <= 0 || held) {
      result.timed_out = !held;
      killed = true;
      ::kill(-child, SIGKILL);
      ::kill(child, SIGKILL);
      break;
    }
    pollfd watched[3];
    int count = 0;
    // A slot of -1 means that the stream is already closed and is not polled in this round.
    int out_slot = -1, err_slot = -1, in_slot = -1;
    if (from_out >= 0) out_slot = count, watched[count++] = {from_out, POLLIN, 0};
    if (from_err >= 0) err_slot = count, watched[count++] = {from_err, POLLIN, 0};
    if (to_child >= 0) in_slot = count, watched[count++] = {to_child, POLLOUT, 0};
    // The appearance of a file does not wake poll, so it is looked for every 5 ms; without one to
    // watch for, a second is enough.
    const std::int64_t step = run.kill_when_there.empty() ? 1000 : 5;
    int ready = ::poll(watched, static_cast<nfds_t>(count), static_cast<int>(std::min<std::int64_t>(left, step)));
    if (ready < 0 && errno != EINTR) break;
    if (ready <= 0) continue;
    auto drain = [&](int slot, int& fd, std::string& into) {
      // A hang-up can come without POLLIN, and the read that then returns 0 is what closes the
      // descriptor and lets the loop end.
      if (slot < 0 || (watched[slot].revents & (POLLIN | POLLHUP | POLLERR)) == 0) return;
      ssize_t n = ::read(fd, chunk, sizeof chunk);
      if (n > 0) {
        into.append(chunk, static_cast<std::size_t>(n));
      } else if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
        ::close(fd);
        fd = -1;
      }
    };
    drain(out_slot, from_out, result.stdout_bytes);
    drain(err_slot, from_err, result.stderr_bytes);
    if (in_slot >= 0 && (watched[in_slot].revents & (POLLOUT | POLLERR | POLLHUP)) != 0) {
      ssize_t n = ::write(to_child, run.stdin_bytes.data() + written, run.stdin_bytes.size() - written);
      if (n > 0) written += static_cast<std::size_t>(n);
      // A partial write is normal on a non-blocking pipe, and the rest goes out in later rounds. A
      // reader that has gone gives EPIPE, which ends the input without failing the run.
      bool finished = written == run.stdin_bytes.size();
      if (finished || (n < 0 && errno != EAGAIN && errno != EINTR)) {
        ::close(to_child);  // the end of the keys
        to_child = -1;
      }
    }
  }
  if (to_child >= 0) ::close(to_child);
  if (from_out >= 0) ::close(from_out);
  if (from_err >= 0) ::close(from_err);

  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  if (WIFEXITED(status)) result.exit_code = WEXITSTATUS(status);
  else if (WIFSIGNALED(status)) result.exit_code = -WTERMSIG(status);
  // A run killed for its time (a traced program under strace, say) is gone
  // whole before the next one starts: what it held, such as a lock, is free.
  if (killed) {
    // The negative id limits the wait to this run's group, so children of runs on other threads
    // are left to their own callers. It ends when no child of the group remains.
    while (::waitpid(-child, nullptr, 0) > 0 || errno == EINTR) {
    }
  }
  return result;
}

std::string ProgramPath(const std::string& name) {
  // An empty variable counts as unset, and the folder compiled in is used.
  const char* dir = std::getenv("QV_BIN_DIR");
  return std::string(dir != nullptr && *dir != '\0' ? dir : QV_BUILD_BIN_DIR) + "/" + name;
}

std::string SourcePath(const std::string& relative) {
  const char* dir = std::getenv("QV_SOURCE_DIR");
  return std::string(dir != nullptr && *dir != '\0' ? dir : QV_BUILD_SOURCE_DIR) + "/" + relative;
}

}  // namespace pc::testing

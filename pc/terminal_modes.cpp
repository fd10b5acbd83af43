/*
 * Switches a terminal to raw input and gives its old modes back when the program ends, stops or
 * asks for it. EnterRawMode and SetRestoreSequence fill plain static data and then raise
 * g_restore_due; RestoreTerminal clears that flag and undoes the work, whether called directly,
 * from atexit or from a signal handler. InstallSignalHandlers ties the signals to it. Resizes
 * travel separately, as bytes through a pipe that OnResize writes and TakeResize empties.
 */
#include "pc/terminal_modes.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace pc::terminal {
namespace {

// Everything the signal handlers touch is plain static data.
termios g_saved;
termios g_raw;
int g_raw_fd = -1;
volatile sig_atomic_t g_restore_due = 0;
int g_output_fd = -1;
// Two copies, so that a signal arriving while one is rewritten finds the other whole.
char g_sequence[2][64];
std::size_t g_sequence_size[2] = {0, 0};
volatile sig_atomic_t g_sequence_in_use = 0;
int g_resize_pipe[2] = {-1, -1};
bool g_handlers_installed = false;

constexpr int kEndingSignals[] = {SIGTERM, SIGHUP, SIGQUIT, SIGABRT, SIGSEGV,
                                  SIGBUS,  SIGFPE, SIGILL,  SIGINT,  SIGPIPE};

void WriteAllSafe(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    data += n;
    size -= static_cast<std::size_t>(n);
  }
}

void OnEndingSignal(int sig) {
  const int saved_errno = errno;
  RestoreTerminal();
  errno = saved_errno;
  // SA_RESETHAND put the default action back: let the signal take its course.
  ::raise(sig);
}

void OnResize(int) {
  const int saved_errno = errno;
  if (g_resize_pipe[1] >= 0) {
    const char byte = 1;
    [[maybe_unused]] ssize_t n = ::write(g_resize_pipe[1], &byte, 1);
  }
  errno = saved_errno;
}

void OnStop(int sig);

void CatchStop() {
  struct sigaction stop {};
  stop.sa_handler = OnStop;
  sigemptyset(&stop.sa_mask);
  // SA_NODEFER leaves SIGTSTP unblocked inside OnStop, so its raise stops the process there and
  // not after the handler has returned.
  stop.sa_flags = SA_NODEFER | SA_RESTART;
  ::sigaction(SIGTSTP, &stop, nullptr);
}

// Stopped from outside: the shell gets its terminal back; when the program
// goes on, raw mode returns and the screen is drawn afresh.
void OnStop(int sig) {
  const int saved_errno = errno;
  const bool was_raw = g_restore_due != 0;
  RestoreTerminal();
  ::signal(sig, SIG_DFL);
  ::raise(sig);  // stops here until continued
  CatchStop();
  if (was_raw) {
    if (g_raw_fd >= 0) ::tcsetattr(g_raw_fd, TCSANOW, &g_raw);
    g_restore_due = 1;
  }
  // Posts a resize notice even if the size is unchanged, so whoever watches the pipe draws the
  // screen again.
  OnResize(0);
  errno = saved_errno;
}

void RestoreAtExit() { RestoreTerminal(); }

}  // namespace

bool IsTerminal(int fd) { return ::isatty(fd) == 1; }

bool TerminalSize(int fd, int& columns, int& rows) {
  winsize size{};
  // A terminal that answers with 0 columns or rows counts as not knowing; columns and rows then
  // keep the caller's values.
  if (::ioctl(fd, TIOCGWINSZ, &size) != 0 || size.ws_col == 0 || size.ws_row == 0) return false;
  columns = size.ws_col;
  rows = size.ws_row;
  return true;
}

bool EnterRawMode(int fd, bool keep_signals) {
  termios modes{};
  if (::tcgetattr(fd, &modes) != 0) return false;
  termios raw = modes;
  raw.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO | ECHONL));
  if (!keep_signals) {
    raw.c_iflag &= static_cast<tcflag_t>(~(IXON | IXOFF | ICRNL | INLCR | IGNCR | BRKINT | ISTRIP | INPCK));
    raw.c_lflag &= static_cast<tcflag_t>(~(ISIG | IEXTEN));
  }
  raw.c_cflag |= CS8;
  // A read waits for one byte and then returns without a timer.
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  // TCSANOW keeps what was typed ahead.
  if (::tcsetattr(fd, TCSANOW, &raw) != 0) return false;
  // The flag goes up last, after the saved modes are in place; a failed call leaves all of this as
  // it was.
  g_saved = modes;
  g_raw = raw;
  g_raw_fd = fd;
  g_restore_due = 1;
  return true;
}

void SetRestoreSequence(int output_fd, const std::string& bytes) {
  // Fill the copy not in use, then switch: with copy 0 in use, copy 1 is written and
  // g_sequence_in_use becomes 1. A string of 100 bytes is cut to 64.
  const int spare = 1 - g_sequence_in_use;
  const std::size_t size = bytes.size() < sizeof g_sequence[0] ? bytes.size() : sizeof g_sequence[0];
  std::memcpy(g_sequence[spare], bytes.data(), size);
  g_sequence_size[spare] = size;
  g_sequence_in_use = spare;
  g_output_fd = output_fd;
  g_restore_due = 1;
}

void RestoreTerminal() {
  if (!g_restore_due) return;
  // Cleared before the work, so a handler that interrupts this call returns at once from its own.
  g_restore_due = 0;
  const int in_use = g_sequence_in_use;
  if (g_output_fd >= 0 && g_sequence_size[in_use] > 0)
    WriteAllSafe(g_output_fd, g_sequence[in_use], g_sequence_size[in_use]);
  // TCSADRAIN lets the bytes just written go out before the modes change.
  if (g_raw_fd >= 0) ::tcsetattr(g_raw_fd, TCSADRAIN, &g_saved);
}

void InstallSignalHandlers() {
  if (g_handlers_installed) return;
  g_handlers_installed = true;
  struct sigaction ending {};
  ending.sa_handler = OnEndingSignal;
  sigemptyset(&ending.sa_mask);
  ending.sa_flags = SA_RESETHAND | SA_NODEFER;
  for (int sig : kEndingSignals) {
    // A signal the caller chose to ignore (nohup, a test driver) stays ignored.
    struct sigaction current {};
    if (::sigaction(sig, nullptr, &current) == 0 && current.sa_handler == SIG_IGN) continue;
    ::sigaction(sig, &ending, nullptr);
  }

  if (::pipe(g_resize_pipe) == 0) {
    // Non-blocking at both ends: a full pipe cannot hang OnResize, and an empty one ends the loop
    // in TakeResize.
    for (int fd : g_resize_pipe) {
      ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
      ::fcntl(fd, F_SETFD, FD_CLOEXEC);
    }
    struct sigaction resize {};
    resize.sa_handler = OnResize;
    sigemptyset(&resize.sa_mask);
    resize.sa_flags = SA_RESTART;
    ::sigaction(SIGWINCH, &resize, nullptr);
  }
  struct sigaction current {};
  if (::sigaction(SIGTSTP, nullptr, &current) == 0 && current.sa_handler != SIG_IGN) CatchStop();
  std::atexit(RestoreAtExit);
}

int ResizeNoticeFd() { return g_resize_pipe[0]; }

bool TakeResize() {
  if (g_resize_pipe[0] < 0) return false;
  bool any = false;
  char buffer[64];
  for (;;) {
    const ssize_t n = ::read(g_resize_pipe[0], buffer, sizeof buffer);
    // Three resizes leave three bytes; one read takes them all, the next fails with EAGAIN, and
    // the answer is a single true.
    if (n > 0) {
      any = true;
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    return any;
  }
}

}  // namespace pc::terminal

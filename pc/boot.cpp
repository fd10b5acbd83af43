#include "pc/boot.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>
#include <string_view>

#include "pc/console.h"
#include "pc/headless_host.h"
#include "pc/host.h"
#include "pc/process.h"
#include "pc/terminal_host.h"
#include "pc/terminal_modes.h"
#include "pc/test_hooks.h"
#include "pc/video_bios.h"

namespace pc {
namespace {

constexpr int kInput = 0;
constexpr int kOutput = 1;

std::string ProgramName(const char* path) {
  std::string_view name = path != nullptr && *path != '\0' ? path : "qvlex";
  if (auto slash = name.find_last_of('/'); slash != std::string_view::npos) name.remove_prefix(slash + 1);
  return std::string(name);
}

int RowsFor(int terminal_rows) {
  if (terminal_rows >= 50) return 50;
  if (terminal_rows >= 43) return 43;
  return 25;
}

// By the NO_COLOR convention only a value that is not empty asks for no colours.
bool NoColourAsked() {
  const char* no_colour = std::getenv("NO_COLOR");
  return no_colour != nullptr && *no_colour != '\0';
}

bool TerminalHasColours() {
  if (NoColourAsked()) return false;
  const char* term = std::getenv("TERM");
  return term != nullptr && *term != '\0' && std::strcmp(term, "dumb") != 0;
}

// A run without a terminal shows 25 rows in colour; scripts may ask for
// 43 or 50 rows (QV_ROWS) or for monochrome (NO_COLOR).
DisplayProfile HeadlessProfile() {
  DisplayProfile profile;
  profile.start_mode = NoColourAsked() ? 7 : 3;
  if (const auto rows = test_hooks::HeadlessRows()) profile.rows = RowsFor(static_cast<int>(std::min<std::uint64_t>(*rows, 1000)));
  return profile;
}

// What a terminal of this size lacks, or empty when it is large enough.
std::string SizeRefusal(int columns, int rows) {
  std::string needed;
  if (columns < kLeastColumns && rows < kLeastRows)
    needed = std::to_string(kLeastColumns) + " x " + std::to_string(kLeastRows);
  else if (columns < kLeastColumns)
    needed = std::to_string(kLeastColumns) + " columns";
  else if (rows < kLeastRows)
    needed = std::to_string(kLeastRows) + " rows";
  else
    return {};
  return "needs at least " + needed + "; this terminal has " + std::to_string(columns) + " x " +
         std::to_string(rows);
}

// Standard output sent elsewhere while the keys come from a terminal: the
// run shows itself on that terminal all the same.
int OpenControllingTerminal() {
  const int fd = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return -1;
  if (terminal::IsTerminal(fd)) return fd;
  ::close(fd);
  return -1;
}

}  // namespace

void Boot(int argc, char** argv) {
  SetArguments(argc, argv);
  // The programs answer these without the screen, so nothing is set up for them.
  for (int i = 1; i < argc; ++i)
    if (IsInfoRequest(argv[i])) return;

  const bool input_is_terminal = terminal::IsTerminal(kInput);
  int screen_fd = terminal::IsTerminal(kOutput) ? kOutput : -1;
  const bool output_redirected = screen_fd < 0 && input_is_terminal;
  if (output_redirected) screen_fd = OpenControllingTerminal();
  const bool output_is_terminal = screen_fd >= 0;

  DisplayProfile profile;
  if (output_is_terminal) {
    int columns = 80;
    int rows = 25;
    terminal::TerminalSize(screen_fd, columns, rows);
    if (const std::string refusal = SizeRefusal(columns, rows); !refusal.empty()) {
      std::fprintf(stderr, "%s: %s\n", ProgramName(argc > 0 ? argv[0] : nullptr).c_str(), refusal.c_str());
      Exit(1);
    }
    profile.start_mode = TerminalHasColours() ? 3 : 7;
    profile.adapter = Adapter::kVga;
    profile.rows = RowsFor(rows);
  } else {
    profile = HeadlessProfile();
  }
  ConfigureDisplay(profile);
  console::Reset();

  terminal::InstallSignalHandlers();
  // Keys typed on the terminal must reach the program, not its echo. When the
  // keys come from a pipe, the terminal only shows, and Ctrl-C still works.
  if (input_is_terminal) terminal::EnterRawMode(kInput);
  else if (output_is_terminal) terminal::EnterRawMode(screen_fd, /*keep_signals=*/true);

  if (output_is_terminal) {
    static TerminalHost terminal_host(kInput, screen_fd, output_redirected ? stdout : nullptr);
    SetHost(&terminal_host);
    terminal_host.Present();  // the screen is cleared at start
  } else {
    static HeadlessHost headless_host(kInput, stdout, stderr);
    SetHost(&headless_host);
  }
  // A program that returns from main ends like one that calls Exit. Registered
  // after the host exists, so it runs while the host still does.
  std::atexit([] { CurrentHost().Finish(); });
  // So does a run cut short by an exception nobody caught: the final screen
  // and the terminal's modes first, then the abort.
  std::set_terminate([] {
    try {
      CurrentHost().Finish();
    } catch (...) {
    }
    std::abort();
  });
}

}  // namespace pc

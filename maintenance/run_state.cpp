#include "maintenance/run_state.h"

#include "maintenance/leftovers.h"
#include "pc/console.h"
#include "pc/process.h"
#include "screen/display_state.h"

namespace maintenance {
namespace {
std::unique_ptr<RunState> state = std::make_unique<RunState>();
}  // namespace

RunState& Run() { return *state; }
void ResetRun() { state = std::make_unique<RunState>(); }

void WriteAt(int column, int row, std::string_view text) {
  pc::console::GoTo(column, row);
  pc::console::Write(text);
}
void Write(std::string_view text) { pc::console::Write(text); }
void WriteLine(std::string_view text) { pc::console::WriteLine(text); }
std::string Number(long long value) { return std::to_string(value); }

std::string IoErrorOnFile(int code, std::string_view name) {
  return "IO error " + Number(code) + " on file " + std::string(name);
}

void WaitForEnter() {
  for (;;) {
    const std::uint8_t key = pc::console::ReadKey(13);
    if (key == 13) return;
    if (key == 0) pc::console::ReadKey(13);  // the scan code of an extended key
  }
}

void EndRun() {
  RemoveLeftovers();
  screen::ShowCursor();
  // A whole-screen position below the frame, where the shell's prompt belongs.
  pc::console::SetWindow(1, 1, screen::Display().columns, screen::Display().rows);
  pc::console::GoTo(1, 22);
  pc::Exit(0);
}

void EndWithMessage(std::string_view text, bool wait) {
  WriteLine(text);
  if (wait) WaitForEnter();
  EndRun();
}

void EndAtOnce(std::string_view text, bool new_line) {
  if (new_line) {
    WriteLine(text);
  } else {
    Write(text);
  }
  EndRun();
}

}  // namespace maintenance

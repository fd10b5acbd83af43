#include "maintenance/run_state.h"

#include "dictionary/complete_name.h"
#include "maintenance/leftovers.h"
#include "pc/console.h"
#include "pc/error_reason.h"
#include "pc/process.h"
#include "screen/cell_output.h"
#include "screen/display_state.h"
#include "screen/wait_hint.h"

namespace maintenance {
namespace {
std::unique_ptr<RunState> state = std::make_unique<RunState>();

// Where the last line written ended and where its line end left the cursor:
// a wait that follows at once puts its hint behind that line.
struct LineEnd {
  int column = 0, row = 0;
  int next_column = 0, next_row = 0;
};
LineEnd last_line;

bool CursorAt(int column, int row) { return pc::console::WhereX() == column && pc::console::WhereY() == row; }

void ShowEnterHint(std::string_view hint) {
  const LineEnd line = last_line;
  if (line.row >= 1 && CursorAt(line.next_column, line.next_row)) {
    pc::console::GoTo(line.column, line.row);
    screen::WriteWaitHint(hint);
    // The hint took the line's own row: the output goes on where it was.
    if (pc::console::WhereY() == line.row) pc::console::GoTo(line.next_column, line.next_row);
    return;
  }
  screen::WriteWaitHint(hint);
}

// A message of its own starts on a row of its own.
void StartOwnRow() {
  if (pc::console::WhereX() != 1) WriteLine();
}

}  // namespace

RunState* current_run = state.get();
void ResetRun() {
  state = std::make_unique<RunState>();
  current_run = state.get();
}

void WriteAt(int column, int row, std::string_view text) {
  pc::console::GoTo(column, row);
  pc::console::Write(text);
}
void Write(std::string_view text) { pc::console::Write(text); }
void WriteLine(std::string_view text) {
  pc::console::Write(text);
  LineEnd line{pc::console::WhereX(), pc::console::WhereY(), 0, 0};
  pc::console::Write("\r\n");
  line.next_column = pc::console::WhereX();
  line.next_row = pc::console::WhereY();
  if (line.next_row == line.row) --line.row;  // the window scrolled up under it
  last_line = line;
}

void ClearRow(int row) {
  const pc::console::Rect window = pc::console::Window();
  screen::WriteText(1, row, std::string(static_cast<std::size_t>(window.right - window.left + 1), ' '));
  pc::console::GoTo(1, row);
}
std::string Number(long long value) { return std::to_string(value); }

std::string IoErrorOnFile(int code, std::string_view name) {
  const std::string folder = pc::FailedFolder(name, code);
  if (!folder.empty()) return "IO error " + Number(code) + " on folder " + folder + " of file " + std::string(name);
  return "IO error " + Number(code) + " on file " + std::string(name);
}

void EndWithFileError(int code, const std::string& name) {
  WriteAt(1, 6, "");
  EndWithMessage(IoErrorOnFile(code, name), true, code);
}

void WaitForEnter(int io_code) {
  const std::string reason = pc::ErrorReason(io_code);
  ShowEnterHint(reason.empty() ? std::string(screen::kPressEnter)
                               : reason + " - " + std::string(screen::kPressEnter));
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

std::string WriteErrorMessage(int io_code, const std::string& file_name) {
  return "IO error " + std::to_string(io_code) + " writing file " + file_name;
}

void EndWithWriteError(const dictionary::EngineError& error) {
  EndWithMessage(WriteErrorMessage(error.code, dictionary::CompleteName(error.file)), true, error.code);
}

void EndWithMessage(std::string_view text, bool wait, int io_code) {
  StartOwnRow();
  WriteLine(text);
  if (wait) WaitForEnter(io_code);
  EndRun();
}

void EndAtOnce(std::string_view text, bool new_line, int io_code) {
  StartOwnRow();
  const std::string reason = pc::ErrorReason(io_code);
  // The message's trailing blank is not doubled in front of the reason.
  if (!reason.empty() && !text.empty() && text.back() == ' ') text.remove_suffix(1);
  Write(text);
  if (!reason.empty()) screen::WriteWaitHint(reason);
  if (new_line) WriteLine();
  EndRun();
}

}  // namespace maintenance

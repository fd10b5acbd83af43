#include "pc/terminal_host.h"

#include <unistd.h>

#include <cerrno>

#include "pc/terminal_modes.h"

namespace pc {

TerminalHost::TerminalHost(int input_fd, int output_fd, std::FILE* final_text)
    : output_fd_(output_fd),
      final_text_(final_text),
      input_(input_fd, terminal::ResizeNoticeFd(), [this] { Redraw(); }) {
  terminal::SetRestoreSequence(output_fd_, TerminalRestoreSequence());
  TakeTerminalSize();
}

void TerminalHost::TakeTerminalSize() {
  int columns = kColumns;
  int rows = kMaxRows;
  if (terminal::TerminalSize(output_fd_, columns, rows)) renderer_.SetTerminalSize(columns, rows);
}

KeyEvent TerminalHost::NextEvent(int timeout_ms) { return input_.Next(timeout_ms); }

void TerminalHost::Redraw() {
  if (!terminal::TakeResize()) return;
  TakeTerminalSize();
  renderer_.Invalidate();
  Present();
}

void TerminalHost::Present() {
  if (finished_ || !writable_) return;
  Write(renderer_.Render(ScreenImage::Capture()));
  // Whatever way the run ends from here, the shell's prompt goes below it.
  terminal::SetRestoreSequence(output_fd_, TerminalRestoreSequence(renderer_.ParkSequence()));
}

void TerminalHost::Beep() { Write("\a"); }

void TerminalHost::Finish() {
  if (finished_) return;
  Present();
  finished_ = true;
  // The final screen stays; the terminal gets its modes back.
  terminal::RestoreTerminal();
  if (final_text_ != nullptr) {
    const std::string text = PlainText(ScreenImage::Capture());
    std::fwrite(text.data(), 1, text.size(), final_text_);
    std::fflush(final_text_);
  }
}

void TerminalHost::Write(const std::string& bytes) {
  const char* data = bytes.data();
  std::size_t size = bytes.size();
  while (size > 0 && writable_) {
    const ssize_t n = ::write(output_fd_, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      writable_ = false;  // the terminal went away; the run goes on without a picture
      return;
    }
    data += n;
    size -= static_cast<std::size_t>(n);
  }
}

}  // namespace pc

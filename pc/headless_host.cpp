/*
 * Passes key requests to the terminal input, flushes each beep as it is written, and holds the
 * screen back until Finish prints its final contents.
 */
#include "pc/headless_host.h"

#include <string>

#include "pc/screen_renderer.h"
#include "pc/terminal_modes.h"

namespace pc {

HeadlessHost::HeadlessHost(int input_fd, std::FILE* screen_out, std::FILE* beeps_out)
    : input_(input_fd), screen_out_(screen_out), beeps_out_(beeps_out) {}

KeyEvent HeadlessHost::NextEvent(int timeout_ms) { return input_.Next(timeout_ms); }

void HeadlessHost::Beep() {
  std::fputc('\a', beeps_out_);
  std::fflush(beeps_out_);
}

void HeadlessHost::Finish() {
  // A second call returns here, so the screen text is not printed twice.
  if (finished_) return;
  finished_ = true;
  terminal::RestoreTerminal();  // standard input may be a terminal in raw mode
  const std::string text = PlainText(ScreenImage::Capture());
  std::fwrite(text.data(), 1, text.size(), screen_out_);
  std::fflush(screen_out_);
}

}  // namespace pc

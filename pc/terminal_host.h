// The host for a run whose output is a terminal: video memory drawn onto it by
// difference, keys from standard input (the terminal itself, or a pipe).
#pragma once
#include "pc/host.h"
#include "pc/screen_renderer.h"
#include "pc/terminal_input.h"

namespace pc {

class TerminalHost : public Host {
 public:
  TerminalHost(int input_fd, int output_fd);
  KeyEvent NextEvent(int timeout_ms) override;
  void Present() override;
  void Beep() override;
  void Finish() override;

 private:
  void Redraw();
  void TakeTerminalSize();
  void Write(const std::string& bytes);

  int output_fd_;
  TerminalInput input_;
  ScreenRenderer renderer_;
  bool writable_ = true;
  bool finished_ = false;
};

}  // namespace pc

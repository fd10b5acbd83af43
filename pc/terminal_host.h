// The host for a run whose output is a terminal: video memory drawn onto it by
// difference, keys from standard input (the terminal itself, or a pipe).
#pragma once
#include <cstdio>

#include "pc/host.h"
#include "pc/screen_renderer.h"
#include "pc/terminal_input.h"

namespace pc {

class TerminalHost : public Host {
 public:
  // With final_text, the final screen is also printed there as plain text
  // (standard output sent to a file while the run itself is on the terminal).
  TerminalHost(int input_fd, int output_fd, std::FILE* final_text = nullptr);
  KeyEvent NextEvent(int timeout_ms) override;
  void Present() override;
  void Beep() override;
  void Finish() override;

 private:
  void Redraw();
  void TakeTerminalSize();
  void Write(const std::string& bytes);

  int output_fd_;
  std::FILE* final_text_;
  TerminalInput input_;
  ScreenRenderer renderer_;
  bool writable_ = true;
  bool finished_ = false;
};

}  // namespace pc

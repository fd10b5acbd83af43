// The host for a run whose output is not a terminal: nothing is drawn while
// the program runs; at its end the final screen is printed as plain text.
// Keys come from standard input (a pipe, a file, or a terminal).
#pragma once
#include <cstdio>

#include "pc/host.h"
#include "pc/terminal_input.h"

namespace pc {

class HeadlessHost : public Host {
 public:
  // The screen is printed on `screen_out`, each beep is one BEL byte on `beeps_out`.
  HeadlessHost(int input_fd, std::FILE* screen_out, std::FILE* beeps_out);
  KeyEvent NextEvent(int timeout_ms) override;
  void Present() override {}
  void Beep() override;
  void Finish() override;

 private:
  TerminalInput input_;
  std::FILE* screen_out_;
  std::FILE* beeps_out_;
  bool finished_ = false;
};

}  // namespace pc

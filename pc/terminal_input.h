// Keys from a file descriptor - a terminal or a pipe - through the key decoder,
// with the short pause that tells a lone Esc from the start of a sequence.
#pragma once
#include <chrono>
#include <functional>

#include "pc/key_decoder.h"
#include "pc/keystroke.h"

namespace pc {

class TerminalInput {
 public:
  // notice_fd, when not -1, is watched too; on_notice runs when it becomes readable.
  explicit TerminalInput(int fd, int notice_fd = -1, std::function<void()> on_notice = {});

  // The next event within timeout_ms (negative: no limit). At the end of the
  // input what is held is settled, and from then on every call gives End().
  KeyEvent Next(int timeout_ms);

 private:
  using Clock = std::chrono::steady_clock;
  bool ReadSome(int wait_ms);  // false when the wait passed without a byte

  int fd_;
  int notice_fd_;
  std::function<void()> on_notice_;
  KeyDecoder decoder_;
  bool ended_ = false;
  Clock::time_point last_byte_{};
};

}  // namespace pc

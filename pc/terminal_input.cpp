/*
 * Waits for bytes on a descriptor and turns them into key events. Next loops: it takes a decoded
 * event if there is one, otherwise lets ReadSome wait and feed the decoder, until an event, the
 * deadline or the end of input.
 */
#include "pc/terminal_input.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <utility>

namespace pc {

TerminalInput::TerminalInput(int fd, int notice_fd, std::function<void()> on_notice)
    : fd_(fd), notice_fd_(notice_fd), on_notice_(std::move(on_notice)) {}

KeyEvent TerminalInput::Next(int timeout_ms) {
  const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(std::max(timeout_ms, 0));
  bool polled = false;
  for (;;) {
    if (auto event = decoder_.Next()) return *event;
    if (ended_) {
      decoder_.Settle();
      if (auto event = decoder_.Next()) return *event;
      return KeyEvent::End();
    }
    const Clock::time_point now = Clock::now();
    if (decoder_.Pending()) {
      // Held bytes wait for the rest of their sequence, however short the caller's wait.
      const auto held = std::chrono::duration_cast<std::chrono::milliseconds>(now - last_byte_).count();
      const int pause_left = KeyDecoder::kSequencePauseMs - static_cast<int>(held);
      if (pause_left > 0) ReadSome(pause_left);
      // Only a pause with nothing waiting settles: bytes already there (a
      // pipe, or a program busy since the last read) belong to what is held.
      else if (!ReadSome(0)) decoder_.Settle();
      continue;
    }
    int wait_ms = -1;
    if (timeout_ms >= 0) {
      // Rounded up, because 0.4 ms left would otherwise become 0 and end the wait early.
      const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - now).count();
      // With a timeout of 0 nothing is left at once, but polled makes sure of one read first, so a
      // waiting key is still returned.
      if (left <= 0 && polled) return KeyEvent{};
      wait_ms = static_cast<int>(std::max<long long>(left, 0));
    }
    polled = true;
    ReadSome(wait_ms);
  }
}

bool TerminalInput::ReadSome(int wait_ms) {
  pollfd fds[2] = {{fd_, POLLIN, 0}, {notice_fd_, POLLIN, 0}};
  const nfds_t count = notice_fd_ >= 0 ? 2 : 1;
  const int ready = ::poll(fds, count, wait_ms);
  if (ready < 0) {
    if (errno != EINTR && errno != EAGAIN) ended_ = true;
    return false;
  }
  // The callback has to empty the descriptor, or the next poll returns at once again.
  if (count == 2 && (fds[1].revents & POLLIN) && on_notice_) on_notice_();
  // A hang-up without POLLIN passes too; the read then returns 0 and sets ended_.
  if (fds[0].revents == 0) return false;
  std::uint8_t buffer[512];
  const ssize_t n = ::read(fd_, buffer, sizeof buffer);
  if (n > 0) {
    decoder_.Feed(buffer, static_cast<std::size_t>(n));
    last_byte_ = Clock::now();
    return true;
  }
  if (n == 0 || (errno != EINTR && errno != EAGAIN)) ended_ = true;
  return false;
}

}  // namespace pc

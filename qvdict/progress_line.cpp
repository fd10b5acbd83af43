/*
 * Draws one line in place on standard error: a carriage return goes back to its start, and an
 * erase to the line's end removes what a longer text left behind.
 */
#include "qvdict/progress_line.h"

#include <cstdio>

#include "pc/terminal_modes.h"

namespace dictionary_tool {
namespace {

constexpr auto kDelay = std::chrono::milliseconds(500);
constexpr auto kEvery = std::chrono::milliseconds(100);

}  // namespace

ProgressLine::ProgressLine() : on_terminal_(pc::terminal::IsTerminal(2)), start_(std::chrono::steady_clock::now()) {}

void ProgressLine::Update(const char* what, std::uint64_t count) {
  const auto now = std::chrono::steady_clock::now();
  // Until something is drawn last_ is still the clock's epoch, so shown_ guards the comparison;
  // after Clear the next call here draws at once.
  if (now - start_ < kDelay || (shown_ && now - last_ < kEvery)) return;
  last_ = now;
  shown_ = true;
  std::fprintf(stderr, "\rqvdict: %s %llu words\x1b[K", what, static_cast<unsigned long long>(count));
  std::fflush(stderr);
}

void ProgressLine::Clear() {
  if (!shown_) return;
  shown_ = false;
  std::fputs("\r\x1b[K", stderr);
  std::fflush(stderr);
}

}  // namespace dictionary_tool

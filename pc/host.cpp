#include "pc/host.h"

#include <chrono>
#include <cstdint>

#include "pc/video_bios.h"
#include "pc/video_memory.h"

namespace pc {
namespace {

// Until a real host is set: no keys (the input has ended), nothing shown.
class NullHost final : public Host {
 public:
  KeyEvent NextEvent(int /*timeout_ms*/) override { return KeyEvent::End(); }
  void Present() override {}
  void Beep() override {}
  void Finish() override {}
};

NullHost null_host;
Host* current_host = &null_host;

using Clock = std::chrono::steady_clock;
constexpr auto kPresentInterval = std::chrono::milliseconds(30);

// What the last drawing showed, so that a call with nothing new costs a few
// comparisons and never reads the clock.
struct Shown {
  std::uint64_t changes = ~std::uint64_t{0};
  std::uint8_t cursor_row = 0xFF;
  std::uint8_t cursor_column = 0xFF;
  std::uint16_t cursor_shape = 0xFFFF;
  Clock::time_point at{};
};
Shown shown;

bool SameAsShown() {
  return shown.changes == Video().ChangeCount() && shown.cursor_row == bios::CursorRow() &&
         shown.cursor_column == bios::CursorColumn() && shown.cursor_shape == bios::CursorShape();
}

void Draw(Clock::time_point now) {
  shown.changes = Video().ChangeCount();
  shown.cursor_row = bios::CursorRow();
  shown.cursor_column = bios::CursorColumn();
  shown.cursor_shape = bios::CursorShape();
  shown.at = now;
  current_host->Present();
}

}  // namespace

void SetHost(Host* host) {
  current_host = host != nullptr ? host : &null_host;
  shown = Shown{};
}

Host& CurrentHost() { return *current_host; }

void PresentSoon() {
  if (SameAsShown()) return;
  const auto now = Clock::now();
  if (now - shown.at < kPresentInterval) return;
  Draw(now);
}

void PresentNow() { Draw(Clock::now()); }

}  // namespace pc

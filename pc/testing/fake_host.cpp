/*
 * Feeds scripted keyboard events to code under test and lets tests look at the screen as text. The
 * pushing methods fill a queue that NextEvent empties from the front, and ResetMachine installs a
 * new, empty host, so a test calls it before pushing keys.
 */
#include "pc/testing/fake_host.h"

#include <limits>
#include <memory>

#include "pc/console.h"
#include "pc/memory.h"
#include "pc/process.h"
#include "pc/video_memory.h"

namespace pc::testing {

FakeHost& FakeHost::Keys(std::string_view bytes) {
  // Through an unsigned byte, so codes from 128 up do not turn negative.
  for (const char c : bytes) script_.push_back(KeyEvent::Key(static_cast<std::uint8_t>(c)));
  return *this;
}

FakeHost& FakeHost::Extended(std::uint8_t scan) { return Push(KeyEvent::Extended(scan)); }
FakeHost& FakeHost::ScrollLock() { return Push(KeyEvent::ScrollLock()); }
FakeHost& FakeHost::End() { return Push(KeyEvent::End()); }
FakeHost& FakeHost::Nothing() { return Push(KeyEvent{}); }

FakeHost& FakeHost::Push(const KeyEvent& event) {
  script_.push_back(event);
  return *this;
}

KeyEvent FakeHost::NextEvent(int timeout_ms) {
  waits_.push_back(timeout_ms);
  // A script that runs out ends the input, so no test can hang on a wait.
  if (script_.empty()) return KeyEvent::End();
  const KeyEvent e = script_.front();
  script_.pop_front();
  return e;
}

FakeHost& ResetMachine(const DisplayProfile& profile) {
  // Kept until the next ResetMachine; the reference an earlier call returned is dead after that.
  static std::unique_ptr<FakeHost> host;
  host = std::make_unique<FakeHost>();
  SetHost(host.get());
  ConfigureDisplay(profile);
  bios::SetDataByte(bios::kKeyboardStatus, 0);
  console::Reset();
  SetAllocationBudget(std::numeric_limits<std::size_t>::max());
  SetArguments(std::vector<std::string>{});
  return *host;
}

std::string ScreenRow(int row) {
  std::string text;
  for (int c = 1; c <= kColumns; ++c) text.push_back(static_cast<char>(Video().Character(c, row)));
  // An all-blank row gives npos, and npos + 1 wraps to 0, so the whole text goes.
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

}  // namespace pc::testing

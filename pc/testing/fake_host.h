// A scripted host for tests: keyboard events pushed in advance, beeps,
// drawings and the end of the program counted.
#pragma once
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "pc/host.h"
#include "pc/keystroke.h"
#include "pc/video_bios.h"

namespace pc::testing {

// Tests that must look at the screen at every wait derive from it and
// override NextEvent, calling this one for the key.
class FakeHost : public Host {
 public:
  // Each byte of the text is one keystroke of that character code.
  FakeHost& Keys(std::string_view bytes);
  FakeHost& Extended(std::uint8_t scan);
  FakeHost& ScrollLock();
  FakeHost& End();
  // A wait that ends without a key (what a timeout gives).
  FakeHost& Nothing();
  FakeHost& Push(const KeyEvent& event);

  KeyEvent NextEvent(int timeout_ms) override;
  void Present() override { ++presents_; }
  void Beep() override { ++beeps_; }
  void Finish() override { ++finishes_; }

  int Beeps() const { return beeps_; }
  int Presents() const { return presents_; }
  int Finishes() const { return finishes_; }
  // Events still waiting in the script.
  std::size_t Remaining() const { return script_.size(); }
  // The timeouts the machine asked for, in order.
  const std::vector<int>& Waits() const { return waits_; }

 private:
  std::deque<KeyEvent> script_;
  std::vector<int> waits_;
  int beeps_ = 0;
  int presents_ = 0;
  int finishes_ = 0;
};

// Puts video memory, the BIOS answers, the keyboard status, the console, the
// arguments and the memory budget back to their start state, with a fresh
// fake host set. The exit handler stays as the test set it.
FakeHost& ResetMachine(const DisplayProfile& profile = {});

// The characters of a screen row (1-based), trailing blanks removed.
std::string ScreenRow(int row);

}  // namespace pc::testing

// What the keyboard hands the machine: BIOS keystrokes and the Scroll Lock chord.
#pragma once
#include <cstdint>

namespace pc {

struct KeyEvent {
  enum class Kind {
    kNone,             // nothing arrived within the wait
    kKeystroke,        // a BIOS keystroke: a character code, or 0 and a scan code
    kScrollLock,       // the Scroll Lock key or chord: flips the state, never a keystroke
    kEndOfInput,       // no key will ever come again
  };
  Kind kind = Kind::kNone;
  std::uint8_t code = 0;  // character code, 0 for an extended key
  std::uint8_t scan = 0;  // scan code of an extended key

  static KeyEvent Key(std::uint8_t c) { return {Kind::kKeystroke, c, 0}; }
  static KeyEvent Extended(std::uint8_t s) { return {Kind::kKeystroke, 0, s}; }
  static KeyEvent ScrollLock() { return {Kind::kScrollLock, 0, 0}; }
  static KeyEvent End() { return {Kind::kEndOfInput, 0, 0}; }
  bool IsExtended() const { return kind == Kind::kKeystroke && code == 0; }
};

// PC scan codes the machine itself acts on.
constexpr std::uint8_t kScanIns = 82;

}  // namespace pc

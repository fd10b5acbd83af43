#include "screen/key_reading.h"

#include <array>
#include <cstddef>
#include <string>

#include "pc/console.h"
#include "screen/display_state.h"

namespace screen {
namespace {

constexpr std::size_t kMaxPendingKeys = 80;
constexpr std::uint8_t kFirstHandlerKey = 187;
constexpr std::uint8_t kLastHandlerKey = 241;

struct KeyReadingState {
  bool control_translation = true;
  std::string pending;
  KeyProcedure idle = nullptr;
  std::array<KeyProcedure, kLastHandlerKey - kFirstHandlerKey + 1> handlers{};
  bool handlers_enabled = true;
};

KeyReadingState state;

bool IsFunctionKey(std::uint8_t k) {
  return (k >= 187 && k <= 196) || (k >= 212 && k <= 241);
}

std::uint8_t TranslateControlKey(std::uint8_t k) {
  switch (k) {
    case 19: return key::kLeft;       // Ctrl-S
    case 4: return key::kRight;       // Ctrl-D
    case 5: return key::kUp;          // Ctrl-E
    case 24: return key::kDown;       // Ctrl-X
    case 3: return key::kPgDn;        // Ctrl-C
    case 18: return key::kPgUp;       // Ctrl-R
    case 7: return key::kDel;         // Ctrl-G
    case 22: return key::kIns;        // Ctrl-V
    case 1: return key::kCtrlLeft;    // Ctrl-A
    case 6: return key::kCtrlRight;   // Ctrl-F
    default: return k;
  }
}

bool CursorHidden() { return CursorShapeValue(kCurrentShape) == CursorShapeValue(kHiddenShape); }

// Esc at the end of the key input, so that every form and edit is left.
std::uint8_t NextConsoleKey() { return pc::console::ReadKey(key::kEsc); }

}  // namespace

std::uint8_t ReadKeyCode() {
  for (;;) {
    std::uint8_t k = 0;
    if (!state.pending.empty()) {
      k = static_cast<std::uint8_t>(state.pending.front());
      state.pending.erase(0, 1);
    } else {
      if (!pc::console::KeyPressed() && state.idle != nullptr) state.idle();
      k = NextConsoleKey();
    }
    if (k == 0) {
      // The scan code of an extended key; a key input that ended between
      // the two halves gives Esc like every other read at its end.
      const std::uint8_t scan = pc::console::ReadKey(0);
      if (scan == 0 && pc::console::InputEnded()) return key::kEsc;
      k = scan < 128 ? static_cast<std::uint8_t>(scan + 128) : scan;
    }
    if (state.control_translation) {
      const std::uint8_t translated = TranslateControlKey(k);
      if (k == 22 && !CursorHidden()) ToggleInsert();
      k = translated;
    }
    if (k == key::kIns) {
      // The keyboard has already flipped the insert state for the Ins key.
      if (!CursorHidden()) ShowCursor();
      k = 0;
    }
    if (IsFunctionKey(k)) {
      const KeyProcedure handler = state.handlers[k - kFirstHandlerKey];
      if (handler != nullptr && state.handlers_enabled) {
        state.handlers_enabled = false;
        handler();
        state.handlers_enabled = true;
      } else {
        Beep();
      }
      k = 0;
    }
    if (k != 0) return k;
  }
}

void SetPendingKeys(std::string_view keys) { state.pending = std::string(keys.substr(0, kMaxPendingKeys)); }

void SetIdleProcedure(KeyProcedure procedure) { state.idle = procedure; }

void SetFunctionKeyHandler(std::uint8_t key_code, KeyProcedure handler) {
  if (key_code < kFirstHandlerKey || key_code > kLastHandlerKey) return;
  state.handlers[key_code - kFirstHandlerKey] = handler;
}

void ResetKeyReading() { state = KeyReadingState{}; }

}  // namespace screen

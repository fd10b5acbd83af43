// Key reading: keystrokes as one-byte key codes. Extended keys become 128 plus
// the scan code, ten control keys arrive as the keys they stand for, Ins and
// the function keys never arrive.
#pragma once
#include <cstdint>
#include <string_view>

namespace screen {

namespace key {
inline constexpr std::uint8_t kBackspace = 8, kTab = 9, kEnter = 13, kEsc = 27;
inline constexpr std::uint8_t kHome = 199, kUp = 200, kPgUp = 201, kLeft = 203, kRight = 205,
                              kEnd = 207, kDown = 208, kPgDn = 209, kIns = 210, kDel = 211,
                              kCtrlLeft = 243, kCtrlRight = 244, kCtrlEnd = 245, kCtrlPgDn = 246,
                              kCtrlHome = 247;
inline constexpr std::uint8_t kF1 = 187;
}  // namespace key

// Waits until there is a key code. At the end of the key input it gives Esc.
std::uint8_t ReadKeyCode();

using KeyProcedure = void (*)();

// Characters handed out before the keyboard is read (at most 80 kept).
void SetPendingKeys(std::string_view keys);
// Called once before waiting for a key; nullptr for none.
void SetIdleProcedure(KeyProcedure procedure);
// A handler for a function key code (187-196, 212-241); nullptr for none.
void SetFunctionKeyHandler(std::uint8_t key_code, KeyProcedure handler);

// Start values: handlers enabled, no idle procedure, translation on, no
// pending keys, no handlers.
void ResetKeyReading();

}  // namespace screen

// The constant tables behind the key decoder: which terminal sequences name
// which keys, and what the PC keyboard delivers for each key and modifier.
#pragma once
#include <cstdint>
#include <optional>

namespace pc::keys {

// What the PC keyboard delivers: a character code, or 0 and a scan code.
// {0, 0} stands for "nothing": the combination has no PC keystroke.
struct Code {
  std::uint8_t character = 0;
  std::uint8_t scan = 0;
  constexpr bool None() const { return character == 0 && scan == 0; }
};
constexpr Code Char(std::uint8_t c) { return {c, 0}; }
constexpr Code Ext(std::uint8_t s) { return {0, s}; }

// Keys that a terminal reports by a sequence, or whose modified forms do.
enum class Key : std::uint8_t {
  kUp, kDown, kRight, kLeft, kCenter, kHome, kEnd, kPgUp, kPgDn, kIns, kDel,
  kF1, kF2, kF3, kF4, kF5, kF6, kF7, kF8, kF9, kF10, kF11, kF12,
  kTab, kEnter, kBackspace, kEsc, kSpace,
  kCount
};

// Modifier bits as xterm counts them; its parameter is 1 + these bits.
constexpr int kShift = 1;
constexpr int kAlt = 2;
constexpr int kCtrl = 4;
constexpr int kMeta = 8;  // taken as Alt

// The keystroke a key gives with the modifiers held. Alt wins over Ctrl and
// Ctrl over Shift, as one PC keystroke carries only one of them.
Code KeystrokeOf(Key key, int modifiers);

// ESC [ <letter>, with or without "1;<modifier>": A-D arrows, E and G the
// keypad centre, F End, H Home, P-S F1-F4.
std::optional<Key> CsiLetterKey(char final_byte);
// ESC O <letter>: the same keys in application mode.
std::optional<Key> Ss3LetterKey(char final_byte);
// ESC [ <n> ~ (and the rxvt forms ending in $ ^ @).
std::optional<Key> TildeKey(int number);
// ESC [ [ <A-E>: F1-F5 of the Linux console.
std::optional<Key> LinuxConsoleKey(char final_byte);
// rxvt: ESC [ a-d Shift and ESC O a-d Ctrl with an arrow.
std::optional<Key> RxvtArrowKey(char final_byte);
// ESC O <letter> of the numeric keypad in application mode: the character it types.
std::optional<std::uint8_t> KeypadCharacter(char final_byte);

// Alt with a printable ASCII character (the Esc prefix): the PC Alt scan code,
// the shifted characters on the key of their unshifted one.
Code AltCharacter(std::uint8_t ascii);
// Ctrl with a printable ASCII character, as modern terminals report it.
Code CtrlCharacter(std::uint8_t ascii);

// Key numbers of the kitty keyboard protocol that matter here.
constexpr int kKittyScrollLock = 57359;

}  // namespace pc::keys

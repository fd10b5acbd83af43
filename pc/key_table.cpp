/*
 * Turns what was recognised in a terminal's input into PC keystrokes by way of constant tables.
 * Key sequences take two steps: a lookup by final byte or number gives a Key, then KeystrokeOf
 * picks the code for that key and its modifiers. Keypad letters skip the second step and give the
 * character itself, while AltCharacter and CtrlCharacter work straight from an ASCII character. No
 * state is kept; an unknown input comes back as nullopt from the lookups and as an empty Code from
 * the two character functions.
 */
#include "pc/key_table.h"

#include <array>
#include <cstddef>

namespace pc::keys {
namespace {

// One row of kVariants. The rows must stand in the order of the Key enum, as only the position
// ties a row to its key.
struct Variants {
  Code plain, shift, ctrl, alt;
};

// Indexed by Key. Shift with a cursor key gives the plain scan code, as the
// PC's grey keys did; Ctrl and Alt give their own.
constexpr std::array<Variants, static_cast<std::size_t>(Key::kCount)> kVariants = {{
    {Ext(72), Ext(72), Ext(141), Ext(152)},    // Up
    {Ext(80), Ext(80), Ext(145), Ext(160)},    // Down
    {Ext(77), Ext(77), Ext(116), Ext(157)},    // Right
    {Ext(75), Ext(75), Ext(115), Ext(155)},    // Left
    {Ext(76), Ext(76), Ext(143), Ext(156)},    // Center (keypad 5)
    {Ext(71), Ext(71), Ext(119), Ext(151)},    // Home
    {Ext(79), Ext(79), Ext(117), Ext(159)},    // End
    {Ext(73), Ext(73), Ext(132), Ext(153)},    // PgUp
    {Ext(81), Ext(81), Ext(118), Ext(161)},    // PgDn
    {Ext(82), Ext(82), Ext(146), Ext(162)},    // Ins
    {Ext(83), Ext(83), Ext(147), Ext(163)},    // Del
    {Ext(59), Ext(84), Ext(94), Ext(104)},     // F1
    {Ext(60), Ext(85), Ext(95), Ext(105)},     // F2
    {Ext(61), Ext(86), Ext(96), Ext(106)},     // F3
    {Ext(62), Ext(87), Ext(97), Ext(107)},     // F4
    {Ext(63), Ext(88), Ext(98), Ext(108)},     // F5
    {Ext(64), Ext(89), Ext(99), Ext(109)},     // F6
    {Ext(65), Ext(90), Ext(100), Ext(110)},    // F7
    {Ext(66), Ext(91), Ext(101), Ext(111)},    // F8
    {Ext(67), Ext(92), Ext(102), Ext(112)},    // F9
    {Ext(68), Ext(93), Ext(103), Ext(113)},    // F10
    {Ext(133), Ext(135), Ext(137), Ext(139)},  // F11
    {Ext(134), Ext(136), Ext(138), Ext(140)},  // F12
    {Char(9), Ext(15), Ext(148), Ext(165)},    // Tab
    {Char(13), Char(13), Char(10), Ext(28)},   // Enter
    {Char(8), Char(8), Char(127), Ext(14)},    // Backspace
    {Char(27), Char(27), Char(27), Ext(1)},    // Esc
    {Char(32), Char(32), Ext(3), Char(32)},    // Space
}};

template <typename K, typename V>
struct Pair {
  K key;
  V value;
};

// Scans from the front, so the first of two equal keys would win. K is deduced from both the table
// and the argument, which have to agree exactly: a uint8_t must be cast to char before a lookup in
// a char table.
template <typename K, typename V, std::size_t N>
std::optional<V> Find(const std::array<Pair<K, V>, N>& table, K key) {
  for (const auto& entry : table)
    if (entry.key == key) return entry.value;
  return std::nullopt;
}

constexpr std::array<Pair<char, Key>, 12> kCsiLetters = {{
    {'A', Key::kUp}, {'B', Key::kDown}, {'C', Key::kRight}, {'D', Key::kLeft},
    {'E', Key::kCenter}, {'G', Key::kCenter}, {'F', Key::kEnd}, {'H', Key::kHome},
    {'P', Key::kF1}, {'Q', Key::kF2}, {'R', Key::kF3}, {'S', Key::kF4},
}};

// kKeypad and the rxvt letters can also follow ESC O; the three tables share no letter, so the
// order in which they are tried does not matter.
constexpr std::array<Pair<char, Key>, 11> kSs3Letters = {{
    {'A', Key::kUp}, {'B', Key::kDown}, {'C', Key::kRight}, {'D', Key::kLeft},
    {'E', Key::kCenter}, {'F', Key::kEnd}, {'H', Key::kHome},
    {'P', Key::kF1}, {'Q', Key::kF2}, {'R', Key::kF3}, {'S', Key::kF4},
}};

// xterm, VT220 and rxvt numbers; 1/7 and 4/8 are Home and End in different terminals.
constexpr std::array<Pair<int, Key>, 20> kTildes = {{
    {1, Key::kHome}, {2, Key::kIns}, {3, Key::kDel}, {4, Key::kEnd},
    {5, Key::kPgUp}, {6, Key::kPgDn}, {7, Key::kHome}, {8, Key::kEnd},
    {11, Key::kF1}, {12, Key::kF2}, {13, Key::kF3}, {14, Key::kF4}, {15, Key::kF5},
    {17, Key::kF6}, {18, Key::kF7}, {19, Key::kF8}, {20, Key::kF9}, {21, Key::kF10},
    {23, Key::kF11}, {24, Key::kF12},
}};

// Needs a table of its own because the letters clash: 'A' is F1 here but Up in kCsiLetters.
constexpr std::array<Pair<char, Key>, 5> kLinuxConsole = {{
    {'A', Key::kF1}, {'B', Key::kF2}, {'C', Key::kF3}, {'D', Key::kF4}, {'E', Key::kF5},
}};

// Names the arrow alone. Shift or Ctrl shows only in whether [ or O came before the letter, so the
// caller has to supply the modifier.
constexpr std::array<Pair<char, Key>, 4> kRxvtArrows = {{
    {'a', Key::kUp}, {'b', Key::kDown}, {'c', Key::kRight}, {'d', Key::kLeft},
}};

constexpr std::array<Pair<char, std::uint8_t>, 18> kKeypad = {{
    {'M', 13}, {'j', '*'}, {'k', '+'}, {'l', ','}, {'m', '-'}, {'n', '.'}, {'o', '/'},
    {'p', '0'}, {'q', '1'}, {'r', '2'}, {'s', '3'}, {'t', '4'}, {'u', '5'},
    {'v', '6'}, {'w', '7'}, {'x', '8'}, {'y', '9'}, {'X', '='},
}};

// Alt scan codes by the unshifted character of the US keyboard's key.
constexpr std::array<Pair<char, std::uint8_t>, 47> kAltScans = {{
    {'q', 16}, {'w', 17}, {'e', 18}, {'r', 19}, {'t', 20}, {'y', 21}, {'u', 22},
    {'i', 23}, {'o', 24}, {'p', 25}, {'[', 26}, {']', 27},
    {'a', 30}, {'s', 31}, {'d', 32}, {'f', 33}, {'g', 34}, {'h', 35}, {'j', 36},
    {'k', 37}, {'l', 38}, {';', 39}, {'\'', 40}, {'`', 41}, {'\\', 43},
    {'z', 44}, {'x', 45}, {'c', 46}, {'v', 47}, {'b', 48}, {'n', 49}, {'m', 50},
    {',', 51}, {'.', 52}, {'/', 53},
    {'1', 120}, {'2', 121}, {'3', 122}, {'4', 123}, {'5', 124}, {'6', 125},
    {'7', 126}, {'8', 127}, {'9', 128}, {'0', 129}, {'-', 130}, {'=', 131},
}};

// Shifted character -> the unshifted one on the same key.
constexpr std::array<Pair<char, char>, 21> kUnshift = {{
    {'!', '1'}, {'@', '2'}, {'#', '3'}, {'$', '4'}, {'%', '5'}, {'^', '6'}, {'&', '7'},
    {'*', '8'}, {'(', '9'}, {')', '0'}, {'_', '-'}, {'+', '='}, {'{', '['}, {'}', ']'},
    {':', ';'}, {'"', '\''}, {'~', '`'}, {'|', '\\'}, {'<', ','}, {'>', '.'}, {'?', '/'},
}};

// Ctrl with '@', space or '2' uses Ext(3), because Char(0) would equal {0, 0}, the mark for no
// keystroke.
constexpr std::array<Pair<char, Code>, 11> kCtrlPunctuation = {{
    {'@', Ext(3)}, {' ', Ext(3)}, {'2', Ext(3)}, {'[', Char(27)}, {'\\', Char(28)},
    {']', Char(29)}, {'^', Char(30)}, {'6', Char(30)}, {'_', Char(31)}, {'-', Char(31)},
    {'?', Char(127)},
}};

}  // namespace

Code KeystrokeOf(Key key, int modifiers) {
  // The key indexes the table directly, so it must be below kCount. F1 with Ctrl and Shift has
  // modifiers 4 | 1 = 5: the Alt test fails, the Ctrl test hits, and Ext(94) comes back.
  const Variants& v = kVariants[static_cast<std::size_t>(key)];
  if (modifiers & (kAlt | kMeta)) return v.alt;
  if (modifiers & kCtrl) return v.ctrl;
  if (modifiers & kShift) return v.shift;
  return v.plain;
}

std::optional<Key> CsiLetterKey(char final_byte) { return Find(kCsiLetters, final_byte); }
std::optional<Key> Ss3LetterKey(char final_byte) { return Find(kSs3Letters, final_byte); }
std::optional<Key> TildeKey(int number) { return Find(kTildes, number); }
std::optional<Key> LinuxConsoleKey(char final_byte) { return Find(kLinuxConsole, final_byte); }
std::optional<Key> RxvtArrowKey(char final_byte) { return Find(kRxvtArrows, final_byte); }
std::optional<std::uint8_t> KeypadCharacter(char final_byte) { return Find(kKeypad, final_byte); }

// Brings the character to the unshifted one on its key, then looks up that key's scan code: 'Q'
// becomes 'q' and gives Ext(16), '!' becomes '1' and gives Ext(120). The tables cover all of
// printable ASCII but the space; control codes and bytes from 127 up give an empty Code.
Code AltCharacter(std::uint8_t ascii) {
  if (ascii == ' ') return Char(' ');  // Alt-Space types a blank on the PC
  char c = static_cast<char>(ascii);
  // Must come before the lookups, as neither table holds capitals.
  if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  if (auto unshifted = Find(kUnshift, c)) c = *unshifted;
  if (auto scan = Find(kAltScans, c)) return Ext(*scan);
  return {};
}

// Letters give 1 to 26 whatever their case, so 'c' and 'C' both become 3. Other characters count
// only if kCtrlPunctuation lists them; '1', for one, gives an empty Code.
Code CtrlCharacter(std::uint8_t ascii) {
  if (ascii >= 'a' && ascii <= 'z') return Char(static_cast<std::uint8_t>(ascii - 'a' + 1));
  if (ascii >= 'A' && ascii <= 'Z') return Char(static_cast<std::uint8_t>(ascii - 'A' + 1));
  if (auto code = Find(kCtrlPunctuation, static_cast<char>(ascii))) return *code;
  return {};
}

}  // namespace pc::keys

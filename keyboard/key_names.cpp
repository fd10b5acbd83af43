/*
 * Turns key sequences into readable text, one key at a time. A zero byte marks an extended key
 * whose scan code follows, and that code is looked up in an index of 256 names built at compile
 * time from a sparse table. Other bytes are named by their range or stand for themselves. Each
 * piece passes through a single append step that enforces the length limit, so the text never
 * grows past it.
 */
#include "keyboard/key_names.h"

#include <array>

namespace keyboard {
namespace {

// Six bytes give at most 54 characters, so the cut matters only for longer input.
constexpr std::size_t kMaxText = 80;

struct NamedScan {
  std::uint8_t scan;
  std::string_view name;
};

// The order is free, since the index is filled by scan code; of two entries with the same code the
// later one would win. A name added for a new code also lowers the count of unnamed codes that the
// test expects.
constexpr NamedScan kScanNames[] = {
    {1, "AltEsc"}, {3, "Ctrl@"}, {14, "AltBks"}, {15, "ShiftTab"}, {16, "AltQ"}, {17, "AltW"},
    {18, "AltE"}, {19, "AltR"}, {20, "AltT"}, {21, "AltY"}, {22, "AltU"}, {23, "AltI"},
    {24, "AltO"}, {25, "AltP"}, {26, "Alt["}, {28, "AltEnter"}, {30, "AltA"}, {31, "AltS"},
    {32, "AltD"}, {33, "AltF"}, {34, "AltG"}, {35, "AltH"}, {36, "AltJ"}, {37, "AltK"},
    {38, "AltL"}, {39, "Alt;"}, {40, "Alt'"}, {41, "Alt`"}, {44, "AltZ"}, {45, "AltX"},
    {46, "AltC"}, {47, "AltV"}, {48, "AltB"}, {49, "AltN"}, {50, "AltM"}, {51, "Alt,"},
    {52, "Alt."}, {59, "F1"}, {60, "F2"}, {61, "F3"}, {62, "F4"}, {63, "F5"}, {64, "F6"},
    {65, "F7"}, {66, "F8"}, {67, "F9"}, {68, "F10"}, {71, "Home"}, {72, "Up"}, {73, "PgUp"},
    {74, "AltMin"}, {75, "Lft"}, {76, "Ctr"}, {77, "Rgt"}, {78, "AltPls"}, {79, "End"},
    {80, "Dn"}, {81, "PgDn"}, {82, "Ins"}, {83, "Del"}, {84, "ShiftF1"}, {85, "ShiftF2"},
    {86, "ShiftF3"}, {87, "ShiftF4"}, {88, "ShiftF5"}, {89, "ShiftF6"}, {90, "ShiftF7"},
    {91, "ShiftF8"}, {92, "ShiftF9"}, {93, "ShiftF10"}, {94, "CtrlF1"}, {95, "CtrlF2"},
    {96, "CtrlF3"}, {97, "CtrlF4"}, {98, "CtrlF5"}, {99, "CtrlF6"}, {100, "CtrlF7"},
    {101, "CtrlF8"}, {102, "CtrlF9"}, {103, "CtrlF10"}, {104, "AltF1"}, {105, "AltF2"},
    {106, "AltF3"}, {107, "AltF4"}, {108, "AltF5"}, {109, "AltF6"}, {110, "AltF7"},
    {111, "AltF8"}, {112, "AltF9"}, {113, "AltF10"}, {114, "CtrlPrt"}, {115, "CtrlLft"},
    {116, "CtrlRgt"}, {117, "CtrlEnd"}, {118, "CtrlPgDn"}, {119, "CtrlHome"}, {120, "Alt1"},
    {121, "Alt2"}, {122, "Alt3"}, {123, "Alt4"}, {124, "Alt5"}, {125, "Alt6"}, {126, "Alt7"},
    {127, "Alt8"}, {128, "Alt9"}, {129, "Alt0"}, {130, "Alt-"}, {131, "Alt="},
    {132, "CtrlPgUp"}, {133, "F11"}, {134, "F12"}, {135, "ShiftF11"}, {136, "ShiftF12"},
    {137, "CtrlF11"}, {138, "CtrlF12"}, {139, "AltF11"}, {140, "AltF12"}, {141, "CtrlUp"},
    {142, "CtrlMin"}, {143, "CtrlCtr"}, {144, "CtrlPls"}, {145, "CtrlDn"}, {146, "CtrlIns"},
    {147, "CtrlDel"}, {148, "CtrlTab"}, {151, "AltHome"}, {152, "AltUp"}, {153, "AltPgUp"},
    {155, "AltLft"}, {156, "AltCtr"}, {157, "AltRgt"}, {159, "AltEnd"}, {160, "AltDn"},
    {161, "AltPgDn"}, {162, "AltIns"}, {163, "AltDel"}, {165, "AltTab"}, {177, "Ctrl="},
    {178, "Ctrl'"}, {179, "Ctrl`"}, {180, "Ctrl,"}, {181, "Ctrl/"}, {184, "Ctrl0"},
    {185, "Ctrl1"}, {186, "Ctrl;"}, {187, "Ctrl3"}, {188, "Ctrl4"}, {189, "Ctrl5"},
    {190, "Ctrl."}, {191, "Ctrl7"}, {192, "Ctrl8"}, {193, "Ctrl9"},
};

constexpr std::array<std::string_view, 256> MakeScanIndex() {
  std::array<std::string_view, 256> index{};
  // An empty view is the default and would show as "<>", so the gaps are filled first and the
  // known names written over them. A lookup then needs no test for a miss.
  for (auto& name : index) name = "?";
  for (const NamedScan& named : kScanNames) index[named.scan] = named.name;
  return index;
}

constexpr std::array<std::string_view, 256> kScanIndex = MakeScanIndex();

// Cuts after each piece, even in the middle of a name: eight "<CtrlBks>" make 72 characters, the
// ninth makes 81 and loses its ">".
void Append(std::string& text, std::string_view piece) {
  text += piece;
  if (text.size() > kMaxText) text.resize(kMaxText);
}

}  // namespace

std::string ScanCodeName(std::uint8_t scan) {
  // The index has an entry for every value of the byte, so no range check is needed.
  return "<" + std::string(kScanIndex[scan]) + ">";
}

std::string KeyNames(std::string_view sequence) {
  std::string text;
  for (std::size_t i = 0; i < sequence.size(); ++i) {
    // Where char is signed, 0xE6 would be negative and fall into the control range below 32.
    const auto byte = static_cast<std::uint8_t>(sequence[i]);
    if (byte == 0) {
      // A zero with nothing behind it has no scan code to read; the test also keeps the access
      // below inside the sequence.
      if (i + 1 == sequence.size()) {
        Append(text, "<Null>");
      } else {
        // The scan code is used up here. Left to the loop, the 59 of {0, 59} would follow "<F1>"
        // as a ";".
        ++i;
        Append(text, ScanCodeName(static_cast<std::uint8_t>(sequence[i])));
      }
    } else if (byte == 27) {
      // Tested before the control range, which would name it "<Ctrl[>".
      Append(text, "<Esc>");
    } else if (byte < 32) {
      // Adding 64 gives the letter pressed with Ctrl: 11 becomes 75, 'K'.
      Append(text, "<Ctrl" + std::string(1, static_cast<char>(byte + 64)) + ">");
    } else if (byte == 127) {
      Append(text, "<CtrlBks>");
    } else {
      Append(text, std::string(1, static_cast<char>(byte)));
    }
  }
  return text;
}

}  // namespace keyboard

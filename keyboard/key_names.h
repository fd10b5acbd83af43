// Display texts of key sequences: "<CtrlK>B", "<F1>", "<Esc>".
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace keyboard {

// The text of a key sequence, cut at 80 characters.
std::string KeyNames(std::string_view sequence);

// "<" + the scan code's name ("?" for an unnamed one) + ">".
std::string ScanCodeName(std::uint8_t scan);

}  // namespace keyboard

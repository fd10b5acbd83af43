/*
 * Reads and flips two bits of the BIOS keyboard status byte. No copy is kept here, so a program's
 * own writes to that byte change the states too.
 */
#include "pc/keyboard_status.h"

#include <cstdint>

#include "pc/video_bios.h"

namespace pc {
namespace {

constexpr std::uint8_t kInsertBit = 0x80;
constexpr std::uint8_t kScrollLockBit = 0x10;

void Flip(std::uint8_t bit) {
  // XOR with a single bit leaves the other seven alone.
  bios::SetDataByte(bios::kKeyboardStatus,
                    static_cast<std::uint8_t>(bios::DataByte(bios::kKeyboardStatus) ^ bit));
}

}  // namespace

bool InsertState() { return (bios::DataByte(bios::kKeyboardStatus) & kInsertBit) != 0; }
void FlipInsertState() { Flip(kInsertBit); }
bool ScrollLockState() { return (bios::DataByte(bios::kKeyboardStatus) & kScrollLockBit) != 0; }
void FlipScrollLockState() { Flip(kScrollLockBit); }

}  // namespace pc

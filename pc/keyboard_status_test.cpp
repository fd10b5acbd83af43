/*
 * Checks that the two states are nothing but bits of the shared status byte: off after a reset,
 * flipped without touching their neighbours, and seen when written directly.
 */
#include "pc/keyboard_status.h"

#include <gtest/gtest.h>

#include "pc/testing/fake_host.h"
#include "pc/video_bios.h"

namespace pc {
namespace {

TEST(KeyboardStatus, BothStatesStartOff) {
  testing::ResetMachine();
  EXPECT_FALSE(InsertState());
  EXPECT_FALSE(ScrollLockState());
  EXPECT_EQ(bios::DataByte(bios::kKeyboardStatus), 0);
}

TEST(KeyboardStatus, FlipsTouchOnlyTheirOwnBit) {
  testing::ResetMachine();
  bios::SetDataByte(bios::kKeyboardStatus, 0x23);  // shift and Num Lock bits of the keyboard
  // The three flips give 0x23 ^ 0x80 = 0xA3, 0xA3 ^ 0x10 = 0xB3 and 0xB3 ^ 0x80 = 0x33.
  FlipInsertState();
  EXPECT_EQ(bios::DataByte(bios::kKeyboardStatus), 0xA3);
  EXPECT_TRUE(InsertState());
  EXPECT_FALSE(ScrollLockState());
  FlipScrollLockState();
  EXPECT_EQ(bios::DataByte(bios::kKeyboardStatus), 0xB3);
  FlipInsertState();
  EXPECT_EQ(bios::DataByte(bios::kKeyboardStatus), 0x33);
  EXPECT_TRUE(ScrollLockState());
}

TEST(KeyboardStatus, ReadsWhatAProgramWroteIntoTheDataArea) {
  testing::ResetMachine();
  bios::SetDataByte(bios::kKeyboardStatus, 0x90);
  EXPECT_TRUE(InsertState());
  EXPECT_TRUE(ScrollLockState());
}

}  // namespace
}  // namespace pc

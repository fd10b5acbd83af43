// Shared set-up of the keyboard tests: the installer's machine at its start
// with a scripted keyboard, and the keyboard configuration's tables empty.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "install_base/installer_test_support.h"
#include "keyboard/command_table.h"
#include "keyboard/full_screen_editor.h"
#include "keyboard/keyboard_layout.h"
#include "pc/keystroke.h"
#include "pc/testing/fake_host.h"

namespace keyboard::testing {

inline pc::testing::FakeHost& ResetKeyboard() {
  pc::testing::FakeHost& host = installer::testing::ResetInstaller();
  ResetCommandTable();
  ResetKeyboardLayout();
  ForgetChangedSlot();
  return host;
}

// Keystroke bytes written as text: "\0;" is F1.
inline std::string Bytes(std::initializer_list<int> values) {
  std::string bytes;
  for (const int v : values) bytes += static_cast<char>(v);
  return bytes;
}

// Scripted keys by number: an ordinary key by its code, an extended one by
// its scan code.
inline pc::KeyEvent K(int code) { return pc::KeyEvent::Key(static_cast<std::uint8_t>(code)); }
inline pc::KeyEvent X(int scan) { return pc::KeyEvent::Extended(static_cast<std::uint8_t>(scan)); }

class KeyboardTest : public ::testing::Test {
 protected:
  void SetUp() override { Reset(); }
  void TearDown() override { ResetKeyboard(); }
  // A fresh machine (and host) between the cases of a table.
  void Reset() { host_ = &ResetKeyboard(); }
  pc::testing::FakeHost& Host() { return *host_; }

 private:
  pc::testing::FakeHost* host_ = nullptr;
};

}  // namespace keyboard::testing

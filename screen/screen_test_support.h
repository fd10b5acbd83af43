// Shared set-up of the screen library's tests: a fresh machine with a fake
// host, the library's own state back at its start, and an exit that throws.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pc/console.h"
#include "pc/process.h"
#include "pc/testing/fake_host.h"
#include "pc/video_bios.h"
#include "pc/video_memory.h"
#include "screen/display_state.h"
#include "screen/field_editor.h"
#include "screen/installer_screen.h"
#include "screen/key_reading.h"
#include "screen/windows.h"

namespace screen::testing {

struct ProgramEnded {
  int code;
};

inline void ThrowOnExit(int code) { throw ProgramEnded{code}; }

// Resets the machine to the profile and the library to its start state; the
// arguments follow the program's path.
inline pc::testing::FakeHost& ResetAll(const pc::DisplayProfile& profile = {},
                                       std::vector<std::string> arguments = {}) {
  pc::testing::FakeHost& host = pc::testing::ResetMachine(profile);
  pc::SetExitHandler(&ThrowOnExit);
  arguments.insert(arguments.begin(), "/usr/local/bin/qv");
  pc::SetArguments(arguments);
  ResetWindows();
  ResetDisplayState();
  ResetKeyReading();
  ResetFieldEditor();
  ResetInstallerScreen();
  return host;
}

// The maintenance program's start-up: screen, then windows.
inline pc::testing::FakeHost& StartMaintenanceScreen(const pc::DisplayProfile& profile = {},
                                                     std::vector<std::string> arguments = {}) {
  pc::testing::FakeHost& host = ResetAll(profile, std::move(arguments));
  InitScreen();
  InitWindows();
  return host;
}

// Characters of a row from a column on, count cells, untrimmed.
inline std::string Cells(int column, int row, int count) {
  std::string text;
  for (int c = column; c < column + count; ++c) text.push_back(static_cast<char>(pc::Video().Character(c, row)));
  return text;
}

inline std::string ScreenRow(int row) { return pc::testing::ScreenRow(row); }

}  // namespace screen::testing

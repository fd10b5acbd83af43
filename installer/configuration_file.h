// The configuration file: a copy of the editor's keyboard layout and of its
// screen and main settings, kept outside the executable so that a
// configuration made once can be carried to a fresh copy of the editor.
#pragma once
#include <cstdint>
#include <string_view>

namespace installer {

constexpr std::size_t kConfigurationFileSize = 1580;

// Writes QV.CFG in the current directory from the area buffers. Unless
// list_buffer is null (the extract run) its first 1024 bytes replace the
// keyboard area's list room first. A symbolic link is followed and stays.
// An error is reported by a line, and one under it says what is kept: any
// earlier QV.CFG stays as it was. False after an error.
[[nodiscard]] bool WriteConfigurationFile(const std::uint8_t* list_buffer);

// Checks the named file and writes its keyboard layout into the keyboard
// area of the executable; an unusable file ends the run with exit code 21,
// 22 or 23 before the executable is touched.
void LoadConfigurationFile(std::string_view name);

}  // namespace installer

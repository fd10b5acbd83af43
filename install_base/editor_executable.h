// The editor's executable QV.EXE as the installer sees it: four installation
// areas, each found by the marker text written just before it.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace installer {

// Clears the screen in the heading attribute, writes the banner with the
// installer's version and opens the executable for reading and writing; an
// executable that cannot be opened so is fatal.
void OpenEditorExecutable(std::string_view name, std::string_view version);

// Finds and reads the four areas into Areas(); a missing area keeps its
// buffer all zero and its offset 0, without a message.
void LocateAreas();

// Searches the executable for the marker and reads count bytes from just
// behind it; the file offset of those bytes, or 0 (destination untouched)
// when the marker is not there. Bytes that run past the end are fatal.
std::uint32_t ReadArea(std::string_view marker, std::uint8_t* destination, std::uint16_t count);

// Writes count bytes at the offset; true only when all of them reached the
// executable. A failing seek is fatal.
bool WriteArea(std::uint32_t offset, const std::uint8_t* source, std::uint16_t count);

// Where the marker begins within the first valid bytes of the buffer.
std::optional<std::size_t> FindMarker(const std::uint8_t* buffer, std::size_t valid, std::string_view marker);

void CloseEditorExecutable();

// Whether the executable is still as it was read: the same file under its
// name, of the same size and time, its installation areas holding the bytes
// read from them. Only before the run's own first write.
bool ExecutableUnchanged();

struct InstallationAreas {
  std::array<std::uint8_t, 1027> keyboard{};
  std::array<std::uint8_t, 38> screen{};
  std::array<std::uint8_t, 431> main{};
  std::array<std::uint8_t, 131> user{};
  std::uint32_t keyboard_offset = 0, screen_offset = 0, main_offset = 0, user_offset = 0;
};

InstallationAreas& Areas();

// The version text from the user area, "" when absent.
std::string EditorVersionText();
const std::string& EditorName();

// Back to the start state; for tests.
void ResetEditorExecutable();

}  // namespace installer

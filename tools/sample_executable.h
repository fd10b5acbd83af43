// A stand-in for the editor's executable QV.EXE, made from scratch for tests
// and the demo: filler bytes with the four installation areas in them, each
// a length-prefixed marker text followed by the area's bytes.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tools {

enum class Area { kKeyboard = 0, kScreen = 1, kMain = 2, kUser = 3 };
constexpr std::array<Area, 4> kAllAreas = {Area::kKeyboard, Area::kScreen, Area::kMain, Area::kUser};

std::string_view MarkerText(Area area);
std::size_t AreaSize(Area area);  // bytes behind the marker: 1027, 38, 431, 131

// One binding of the default layout; sequences are keystroke bytes (an
// extended key is 0 and its scan code), the secondary may be empty.
struct KeyBinding {
  std::uint8_t code;
  std::string primary;
  std::string secondary;
};

// The default layout: every configurable command once, in code order.
const std::vector<KeyBinding>& DefaultLayout();

// A layout as a command list (entries of length, sequence, command code,
// ended by a zero byte), in an order that is not the code order, so that a
// write-back visibly reorders it. A binding without a primary gives its
// secondary alone.
std::vector<std::uint8_t> CommandList(const std::vector<KeyBinding>& layout);
std::vector<std::uint8_t> DefaultCommandList();

// The default layout with the given bindings in place of those of their
// codes (codes the default leaves out are added), in code order.
std::vector<KeyBinding> LayoutWith(const std::vector<KeyBinding>& bindings);

// Turns a key written as "^K B", "F1", "ShiftF3", "AltX", "CtrlPgUp", "Esc"
// (tokens separated by blanks) into its keystroke bytes; unknown tokens throw
// std::invalid_argument.
std::string KeySequence(std::string_view keys);

struct AreaPlacement {
  bool present = true;
  // File offset of the marker's length byte; 0 puts it at its usual spot.
  std::size_t marker_offset = 0;
  // A second copy of the marker at this offset, followed by these bytes
  // (the area's own bytes when empty).
  std::optional<std::size_t> duplicate_offset;
  std::vector<std::uint8_t> duplicate_bytes;
};

struct SampleOptions {
  std::string version = "3.0.010d";  // user area bytes 122.. (cut to 8)
  bool config_copy = false;          // main area byte 246
  std::uint16_t list_size = 1024;    // keyboard area bytes 0-1
  std::uint8_t closing_byte = 0xA5;  // keyboard area byte 1026
  // The list room's bytes (cut or padded with zeros to 1024); the command
  // list of LayoutWith(bindings) when not given.
  std::optional<std::vector<std::uint8_t>> list_room;
  // Bindings in place of the default ones: a layout with known clashes.
  std::vector<KeyBinding> bindings;
  std::array<AreaPlacement, 4> areas{};  // indexed by Area
  // The file is at least this long (filler behind the last area).
  std::size_t minimum_size = 40000;
  // When set, the file is cut to this length after everything is placed.
  std::optional<std::size_t> cut_at;
  std::uint32_t seed = 0x5eed;
};

struct SampleExecutable {
  std::vector<std::uint8_t> bytes;
  // The offset of each area's first byte (behind its marker), 0 when absent.
  std::array<std::size_t, 4> area_offsets{};
};

// The bytes placed behind an area's marker for these options.
std::vector<std::uint8_t> AreaContents(Area area, const SampleOptions& options);

SampleExecutable BuildSampleExecutable(const SampleOptions& options = {});

// The configuration file that an extract run makes of this executable
// (1580 bytes): the version field ("CFG" and the version, length-prefixed),
// then each of the keyboard (list room only), screen and main areas behind
// its length-prefixed marker. version_field and list_room replace the
// executable's own when given.
std::vector<std::uint8_t> SampleConfigurationFile(const SampleOptions& options,
                                                  std::optional<std::string> version_field = std::nullopt,
                                                  std::optional<std::vector<std::uint8_t>> list_room = std::nullopt);

}  // namespace tools

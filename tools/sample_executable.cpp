/*
 * Builds an executable-like image with installation areas at known offsets, and the configuration
 * file that matches it. BuildSampleExecutable works out the size first, fills it with seeded
 * filler, lays markers and area bytes over that and cuts the result last. Both builders take area
 * bytes from AreaContents, so the same options give matching areas unless the caller overrides a
 * field.
 */
#include "tools/sample_executable.h"

#include <algorithm>
#include <cstring>

namespace tools {
namespace {

// Where each marker's length byte stands unless the options say otherwise:
// all four within the first read of the installer's scan.
constexpr std::array<std::size_t, 4> kUsualMarkerOffset = {6000, 9000, 9200, 12000};

constexpr std::size_t kVersionLengthAt = 122;
constexpr std::size_t kConfigCopyFlagAt = 246;

// Writes a length byte and the text. The caller must leave text.size() + 1 bytes from at, as
// nothing is resized here; bytes behind the text keep their values.
void PutText(std::vector<std::uint8_t>& bytes, std::size_t at, std::string_view text) {
  bytes[at] = static_cast<std::uint8_t>(text.size());
  std::copy(text.begin(), text.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at + 1));
}

// Pseudo-random bytes without capital letters, so no marker text can begin
// anywhere in the filler.
std::vector<std::uint8_t> Filler(std::size_t size, std::uint32_t seed) {
  std::vector<std::uint8_t> bytes(size);
  // A xorshift state of 0 would stay 0 and make the filler all zeros, so seed 0 is replaced by 1.
  std::uint32_t state = seed == 0 ? 1 : seed;
  for (std::size_t i = 0; i < size; ++i) {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    auto b = static_cast<std::uint8_t>(state >> 24);
    if (b >= 'A' && b <= 'Z') b = static_cast<std::uint8_t>(b | 0x20);
    bytes[i] = b;
  }
  // The signature of a DOS executable, put in after the loop so that the filler does not overwrite
  // it.
  if (size >= 2) {
    bytes[0] = 'M';
    bytes[1] = 'Z';
  }
  return bytes;
}

// at is the place of the marker's length byte, so the contents start at at + 1 + marker.size():
// the keyboard marker has 26 characters, and at 6000 its area begins at 6027. Whatever stood there
// is overwritten.
void Place(std::vector<std::uint8_t>& file, std::size_t at, std::string_view marker,
           const std::vector<std::uint8_t>& contents) {
  const std::size_t end = at + 1 + marker.size() + contents.size();
  if (file.size() < end) file.resize(end, 0);
  file[at] = static_cast<std::uint8_t>(marker.size());
  std::copy(marker.begin(), marker.end(), file.begin() + static_cast<std::ptrdiff_t>(at + 1));
  std::copy(contents.begin(), contents.end(), file.begin() + static_cast<std::ptrdiff_t>(at + 1 + marker.size()));
}

}  // namespace

std::string_view MarkerText(Area area) {
  switch (area) {
    case Area::kKeyboard: return "KEYBOARD INSTALLATION AREA";
    case Area::kScreen: return "SCREEN INSTALLATION AREA";
    case Area::kMain: return "MAIN INSTALLATION AREA";
    case Area::kUser: return "USER INSTALLATION AREA";
  }
  return {};
}

std::size_t AreaSize(Area area) {
  switch (area) {
    case Area::kKeyboard: return 1027;
    case Area::kScreen: return 38;
    case Area::kMain: return 431;
    case Area::kUser: return 131;
  }
  return 0;
}

std::vector<std::uint8_t> AreaContents(Area area, const SampleOptions& options) {
  std::vector<std::uint8_t> bytes(AreaSize(area), 0);
  switch (area) {
    case Area::kKeyboard: {
      // Low byte first: 1024 is stored as 00 04. The value comes from the options and is not
      // derived from the list below.
      bytes[0] = static_cast<std::uint8_t>(options.list_size & 0xFF);
      bytes[1] = static_cast<std::uint8_t>(options.list_size >> 8);
      const std::vector<std::uint8_t> list = options.list_room ? *options.list_room : CommandList(LayoutWith(options.bindings));
      // The list takes bytes 2 to 1025. A longer one is cut so that it cannot run over the closing
      // byte; a shorter one leaves zeros behind it.
      std::copy_n(list.begin(), std::min<std::size_t>(list.size(), 1024), bytes.begin() + 2);
      bytes[1026] = options.closing_byte;
      break;
    }
    // The cast keeps the low byte, so the pattern wraps: index 21 gives 254 and index 22 gives 9.
    case Area::kScreen:
      // Colour attributes of the editor's screen parts, then its cursor and
      // display choices.
      for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(0x17 + 0x0B * i);
      break;
    case Area::kMain:
      PutText(bytes, 0, "EPSON.PDF");
      PutText(bytes, 65, "QV_MAIN.LEX");
      PutText(bytes, 130, "QV_AUX.DIC");
      PutText(bytes, 195, "BAK");
      bytes[240] = 8;    // tab size
      bytes[241] = 78;   // right margin
      bytes[242] = 1;    // left margin
      bytes[243] = 66;   // page length
      bytes[244] = 3;    // top margin
      bytes[245] = 3;    // bottom margin
      bytes[kConfigCopyFlagAt] = options.config_copy ? 1 : 0;
      // Steps of 3 modulo 256 do not repeat a value within these 184 bytes; the first, at 247, is
      // 741 - 512 = 229.
      for (std::size_t i = 247; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i * 3);
      break;
    case Area::kUser: {
      PutText(bytes, 0, "Sample editor for the installer's tests");
      PutText(bytes, 64, "Registered to: nobody");
      // Eight characters behind the length byte at 122 end at byte 130, the last of the area; more
      // would be written past the vector.
      const std::string_view version = std::string_view(options.version).substr(0, 8);
      PutText(bytes, kVersionLengthAt, version);
      break;
    }
  }
  return bytes;
}

SampleExecutable BuildSampleExecutable(const SampleOptions& options) {
  SampleExecutable sample;
  // First pass: find a size that holds each placement, since the filler is made in one go before
  // anything is placed.
  std::size_t size = options.minimum_size;
  for (Area area : kAllAreas) {
    const AreaPlacement& placement = options.areas[static_cast<std::size_t>(area)];
    const std::size_t span = 1 + MarkerText(area).size() + AreaSize(area);
    if (placement.present) {
      const std::size_t at =
          placement.marker_offset != 0 ? placement.marker_offset : kUsualMarkerOffset[static_cast<std::size_t>(area)];
      size = std::max(size, at + span);
    }
    // Counted even when the area itself is absent, so a file can hold just the second copy. The
    // span assumes the area's own size; Place grows the file if duplicate_bytes needs more.
    if (placement.duplicate_offset) size = std::max(size, *placement.duplicate_offset + span);
  }
  sample.bytes = Filler(size, options.seed);
  for (Area area : kAllAreas) {
    const auto index = static_cast<std::size_t>(area);
    const AreaPlacement& placement = options.areas[index];
    const std::vector<std::uint8_t> contents = AreaContents(area, options);
    if (placement.present) {
      // Must choose the same offset as the sizing pass above.
      const std::size_t at = placement.marker_offset != 0 ? placement.marker_offset : kUsualMarkerOffset[index];
      Place(sample.bytes, at, MarkerText(area), contents);
      // Points behind the marker, at the area's first byte. Second copies are not recorded here.
      sample.area_offsets[index] = at + 1 + MarkerText(area).size();
    }
    if (placement.duplicate_offset) {
      Place(sample.bytes, *placement.duplicate_offset, MarkerText(area),
            placement.duplicate_bytes.empty() ? contents : placement.duplicate_bytes);
    }
  }
  // This can only shorten the file. area_offsets is left as it was, so after a cut an offset may
  // lie beyond the end of bytes.
  if (options.cut_at && *options.cut_at < sample.bytes.size()) sample.bytes.resize(*options.cut_at);
  return sample;
}

std::vector<std::uint8_t> SampleConfigurationFile(const SampleOptions& options,
                                                  std::optional<std::string> version_field,
                                                  std::optional<std::vector<std::uint8_t>> list_room) {
  std::vector<std::uint8_t> file;
  auto text = [&file](std::string_view t) {
    file.push_back(static_cast<std::uint8_t>(t.size()));
    file.insert(file.end(), t.begin(), t.end());
  };
  // Only the version from the options is cut to 8; a given version_field goes in whole, and its
  // length must fit in one byte. With an 8-character version the file is 12 + 1051 + 63 + 454 =
  // 1580 bytes.
  text(version_field ? *version_field : "CFG" + options.version.substr(0, 8));
  text(MarkerText(Area::kKeyboard));
  std::vector<std::uint8_t> room = list_room ? *list_room : AreaContents(Area::kKeyboard, options);
  // Drops the two size bytes in front and the closing byte behind, leaving the 1024 bytes of list
  // room. A given list_room is already without them.
  if (!list_room) room = std::vector<std::uint8_t>(room.begin() + 2, room.begin() + 1026);
  room.resize(1024, 0);
  file.insert(file.end(), room.begin(), room.end());
  for (Area area : {Area::kScreen, Area::kMain}) {
    text(MarkerText(area));
    const std::vector<std::uint8_t> contents = AreaContents(area, options);
    file.insert(file.end(), contents.begin(), contents.end());
  }
  return file;
}

}  // namespace tools

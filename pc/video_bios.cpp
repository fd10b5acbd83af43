#include "pc/video_bios.h"

#include <algorithm>

#include "pc/video_memory.h"

namespace pc {
namespace {

struct BiosState {
  DisplayProfile profile;
  std::uint8_t mode = 3;
  std::uint8_t keyboard_status = 0;
  std::uint8_t row_byte = 24;
  std::uint8_t ega_info = 0;
  std::uint8_t cursor_row = 0;
  std::uint8_t cursor_column = 0;
  std::uint16_t cursor_shape = 0x0607;
};

BiosState& State() {
  static BiosState state;
  return state;
}

bool EgaClass() {
  const Adapter a = State().profile.adapter;
  return a == Adapter::kEga || a == Adapter::kVga;
}

// A terminal shows 25, 43 or 50 rows; anything else is taken as the nearest
// of those not above it.
int SupportedRows(int rows) {
  if (rows >= 50) return 50;
  if (rows >= 43) return 43;
  return 25;
}

void ShowRows(int rows) {
  BiosState& s = State();
  s.row_byte = static_cast<std::uint8_t>(rows - 1);
  if (Video().Rows() != rows) Video().SetRows(rows);
}

std::uint16_t DefaultShape(std::uint8_t mode) { return mode == 7 ? 0x0B0C : 0x0607; }

}  // namespace

void ConfigureDisplay(const DisplayProfile& profile) {
  BiosState& s = State();
  s.profile = profile;
  s.profile.rows = SupportedRows(profile.rows);
  s.mode = profile.start_mode;
  s.ega_info = 0;
  s.row_byte = static_cast<std::uint8_t>(s.profile.rows - 1);
  Video().SetRows(s.profile.rows);
  s.cursor_row = 0;
  s.cursor_column = 0;
  s.cursor_shape = 0x0607;
}

const DisplayProfile& CurrentDisplayProfile() { return State().profile; }

namespace bios {

std::uint8_t CurrentMode() { return State().mode; }

void SetMode(std::uint8_t mode) {
  BiosState& s = State();
  s.mode = mode;
  // A mode set clears the screen, goes back to the adapter's own font (25 rows)
  // and homes the cursor with the mode's standard shape.
  s.row_byte = 24;
  Video().SetRows(25);
  s.cursor_row = 0;
  s.cursor_column = 0;
  s.cursor_shape = DefaultShape(mode);
}

std::uint8_t VgaStateInfo(std::uint16_t /*cx*/) {
  return State().profile.adapter == Adapter::kVga ? 0x1C : 0x00;
}

std::uint8_t VideoAddressing() {
  return State().profile.adapter == Adapter::kMcga ? 0x12 : 0x00;
}

std::uint16_t EgaInformation(std::uint16_t cx) {
  // CH feature bits 0, CL switch setting 3 (EGA with a high-resolution monitor).
  return EgaClass() ? 0x0003 : cx;
}

void LoadRomFont(Font font) {
  if (!EgaClass()) return;
  int rows = 25;
  if (font == Font::k8x8) {
    // An EGA gives 43 rows with the 8x8 font, a VGA 50; never more than the
    // terminal behind it can show.
    const int adapter_rows = State().profile.adapter == Adapter::kVga ? 50 : 43;
    rows = std::min(adapter_rows, State().profile.rows);
  }
  ShowRows(rows);
  BiosState& s = State();
  if (s.cursor_row >= rows) s.cursor_row = static_cast<std::uint8_t>(rows - 1);
}

std::uint8_t DataByte(std::uint16_t offset) {
  const BiosState& s = State();
  switch (offset) {
    case kKeyboardStatus: return s.keyboard_status;
    case kRowByte: return s.row_byte;
    case kEgaInfoByte: return s.ega_info;
    default: return 0;
  }
}

// NOLINTNEXTLINE(bugprone-easily-swappable-parameters): offset and byte, as the data area has them
void SetDataByte(std::uint16_t offset, std::uint8_t value) {
  BiosState& s = State();
  switch (offset) {
    case kKeyboardStatus: s.keyboard_status = value; break;
    case kRowByte: s.row_byte = value; break;
    case kEgaInfoByte: s.ega_info = value; break;
    default: break;
  }
}

// NOLINTNEXTLINE(bugprone-easily-swappable-parameters): DH and DL, as the call takes them
void SetCursorPosition(std::uint8_t row, std::uint8_t column) {
  State().cursor_row = row;
  State().cursor_column = column;
}

std::uint8_t CursorRow() { return State().cursor_row; }
std::uint8_t CursorColumn() { return State().cursor_column; }

void SetCursorShape(std::uint16_t shape) { State().cursor_shape = shape; }
std::uint16_t CursorShape() { return State().cursor_shape; }

std::uint16_t ReadCharAttr() {
  const BiosState& s = State();
  const int column = s.cursor_column + 1;
  const int row = s.cursor_row + 1;
  return static_cast<std::uint16_t>(Video().Attribute(column, row) << 8 | Video().Character(column, row));
}

// NOLINTNEXTLINE(bugprone-easily-swappable-parameters): AL, BL and CX, as the call takes them
void WriteCharAttr(std::uint8_t character, std::uint8_t attribute, std::uint16_t count) {
  const BiosState& s = State();
  VideoMemory& video = Video();
  if (s.cursor_column >= kColumns || s.cursor_row >= video.Rows()) return;
  std::size_t offset = (static_cast<std::size_t>(s.cursor_row) * kColumns + s.cursor_column) * 2;
  for (std::uint16_t i = 0; i < count && offset < video.Size(); ++i, offset += 2)
    video.StoreCell(offset, character, attribute);
}

std::uint8_t ReadStatusPort() {
  // Vertical retrace (bit 3) and display enable (bit 0) both set: every
  // retrace wait ends at once.
  return 0x09;
}

}  // namespace bios
}  // namespace pc

// The window stack. Records and saved cells come from pc::Allocate, so a
// memory request that cannot be met returns nothing and is reported here.
#include "screen/windows.h"

#include <array>
#include <cstddef>
#include <new>
#include <string>

#include "pc/console.h"
#include "pc/memory.h"
#include "pc/process.h"
#include "pc/video_bios.h"
#include "screen/cell_output.h"
#include "screen/display_state.h"
#include "screen/switches.h"

namespace screen {
namespace {

// Bounds are screen positions that include the frame; the interior lies one cell inside on each
// side.
struct WindowRecord {
  std::int16_t left, top, right, bottom;
  std::uint8_t attribute;
  std::uint8_t* saved_cells;
  // Byte count of saved_cells, handed back to pc::Release with the block; 0 means that nothing was
  // saved.
  std::uint16_t saved_size;
  std::uint16_t parent;
};

constexpr std::size_t kMaxTitleLength = 79;

// Indexed by handle, null where no window is open. Handles 0 and 1 are the whole-screen records.
std::array<WindowRecord*, kWindowTableSize> table{};
// Also the highest handle in use, since handles are given out and taken back in stack order.
int window_count = 1;
int current_window = 1;
WindowAttributes attributes = kColourWindowAttributes;

// Writes at the cursor of whatever console window is current, then ends with exit code 1.
[[noreturn]] void Fatal(std::string_view message) {
  pc::console::WriteLine(message);
  pc::Exit(1);
}

// Passes a failed allocation on as null; otherwise the braces zero each field, so no stray pointer
// is left.
WindowRecord* NewRecord() {
  void* block = pc::Allocate(sizeof(WindowRecord));
  return block == nullptr ? nullptr : new (block) WindowRecord{};
}

// The cells go first because their pointer and size live in the record. Clearing the slot makes a
// second call for the same handle harmless.
void FreeRecord(int handle) {
  WindowRecord* record = table[static_cast<std::size_t>(handle)];
  if (record == nullptr) return;
  if (record->saved_cells != nullptr) pc::Release(record->saved_cells, record->saved_size);
  pc::Release(record, sizeof(WindowRecord));
  table[static_cast<std::size_t>(handle)] = nullptr;
}

// Positions count from 1, hence the - 1: column 77 with width 5 ends at 81 and fails on 80
// columns.
bool InsideScreen(int column, int row, int width, int height) {
  return width >= 3 && height >= 3 && column >= 1 && row >= 1 &&
         column + width - 1 <= Display().columns && row + height - 1 <= Display().rows;
}

}  // namespace

const WindowAttributes& WindowAttrs() { return attributes; }
int WindowCount() { return window_count; }
int CurrentWindow() { return current_window; }

// Only memory and bookkeeping are reset; the cells on the screen and the console window stay as
// they are.
void ResetWindows() {
  for (int handle = 0; handle < kWindowTableSize; ++handle) FreeRecord(handle);
  window_count = 1;
  current_window = 1;
  attributes = kColourWindowAttributes;
}

// Defaults are set first so that the switches can override them. The attribute set must be final
// before the loop below, which makes its normal attribute current.
void InitWindows() {
  ResetWindows();
  if (pc::bios::CurrentMode() == 7) attributes = kMonochromeWindowAttributes;
  pc::console::SetSnowChecking(false);
  pc::console::SetDirectOutput(true);
  if (SwitchGiven("/B")) attributes = kMonochromeWindowAttributes;
  if (SwitchGiven("/G")) pc::console::SetDirectOutput(false);
  if (SwitchGiven("/R")) pc::console::SetSnowChecking(true);

  window_count = 1;
  current_window = 1;
  for (int handle = 0; handle <= 1; ++handle) {
    WindowRecord* record = NewRecord();
    if (record == nullptr) Fatal("FATAL - NO MEMORY");
    record->left = 0;
    record->top = 0;
    // One cell beyond the screen each way, so that the usual step inwards gives the whole screen:
    // 0 to 81 becomes columns 1 to 80.
    record->right = static_cast<std::int16_t>(Display().columns + 1);
    record->bottom = static_cast<std::int16_t>(Display().rows + 1);
    record->saved_cells = nullptr;
    record->saved_size = 0;
    record->parent = 0;
    // Handle 0 keeps the screen's own attribute, handle 1 the normal one.
    record->attribute = pc::console::TextAttr();
    pc::console::SetTextAttr(attributes.normal);
    table[static_cast<std::size_t>(handle)] = record;
  }
}

int OpenWindow(std::string_view title, int column, int row, int width, int height,
               std::uint8_t attribute, FrameSet frame, bool save) {
  // A frame needs three cells each way and the screen to stand on.
  if (!InsideScreen(column, row, width, height)) return 0;
  title = title.substr(0, kMaxTitleLength);
  // Put back at the end, so the caller goes on writing in its own attribute and not in the
  // window's.
  const std::uint8_t remembered = pc::console::TextAttr();
  pc::console::SetTextAttr(attribute);
  // With 200 windows the highest handle is 200, the last slot of the table, so another one would
  // index past it.
  if (window_count >= kMaxWindowCount) Fatal("FATAL - Max Windows exceeded");
  const int handle = window_count + 1;

  WindowRecord* record = NewRecord();
  if (record == nullptr) Fatal("FATAL - no memory for window");
  if (save) {
    // Two bytes a cell, character and attribute: 10 x 5 cells need 100 bytes.
    const std::size_t size = static_cast<std::size_t>(width) * 2 * static_cast<std::size_t>(height);
    auto* cells = static_cast<std::uint8_t*>(pc::Allocate(size));
    if (cells == nullptr) {
      pc::Release(record, sizeof(WindowRecord));
      Fatal("FATAL - no memory for window");
    }
    // Has to come before PaintFrame and Clear, which overwrite these cells.
    SaveRegion(column, row, width, height, cells);
    record->saved_cells = cells;
    record->saved_size = static_cast<std::uint16_t>(size);
  } else {
    record->saved_cells = nullptr;
    record->saved_size = 0;
  }
  window_count = handle;
  record->left = static_cast<std::int16_t>(column);
  record->top = static_cast<std::int16_t>(row);
  record->right = static_cast<std::int16_t>(column + width - 1);
  record->bottom = static_cast<std::int16_t>(row + height - 1);
  record->attribute = attribute;
  record->parent = static_cast<std::uint16_t>(current_window);
  table[static_cast<std::size_t>(handle)] = record;

  // PaintFrame takes window-relative positions while the record holds screen positions; they agree
  // only when the console window is the whole screen.
  pc::console::SetWindow(1, 1, Display().columns, Display().rows);
  PaintFrame(record->left, record->top, record->right, record->bottom, frame, title);
  pc::console::SetWindow(record->left + 1, record->top + 1, record->right - 1, record->bottom - 1);
  pc::console::Clear();

  pc::console::SetTextAttr(remembered);
  current_window = handle;
  return handle;
}

// The handle is compared with window_count before it indexes the table, so values such as -1 or
// 500 never reach the array.
void CloseWindow(int handle) {
  // Only the top of the stack can go; the whole-screen records never do.
  if (handle < 2 || handle != window_count || table[static_cast<std::size_t>(handle)] == nullptr) return;
  WindowRecord* record = table[static_cast<std::size_t>(handle)];
  current_window = record->parent;
  if (record->saved_size != 0 && record->saved_cells != nullptr) {
    RestoreRegion(record->left, record->top, record->right - record->left + 1,
                  record->bottom - record->top + 1, record->saved_cells);
  }
  --window_count;
  const WindowRecord* parent = table[record->parent];
  if (parent != nullptr) {
    // The same step inwards as in OpenWindow; for a whole-screen parent it gives the full screen.
    pc::console::SetWindow(parent->left + 1, parent->top + 1, parent->right - 1, parent->bottom - 1);
  }
  // Last, because the bounds, the saved cells and the parent handle are all read from this record.
  FreeRecord(handle);
}

void PaintFrame(int left, int top, int right, int bottom, FrameSet frame, std::string_view title) {
  const int w = right - left + 1;
  if (w < 1) return;
  std::string line(static_cast<std::size_t>(w), static_cast<char>(frame.horizontal));
  line.front() = static_cast<char>(frame.top_left);
  line.back() = static_cast<char>(frame.top_right);
  if (!title.empty() && w > 2) {
    // Keeps both corners: a width of 10 leaves 8 characters for the title.
    title = title.substr(0, static_cast<std::size_t>(w - 2));
    // Centred between the corners, one column nearer the left when odd.
    const std::size_t start = (static_cast<std::size_t>(w - 2) - title.size()) / 2;
    // Width 10 and "abc": start is (8 - 3) / 2 = 2, and one more skips the corner, leaving two
    // line cells before the title and three after.
    line.replace(start + 1, title.size(), title);
  }
  WriteText(left, top, line);
  // The verticals start on the top row again, so they are given the same corners that the title
  // line already has.
  DrawLine(right, top, right, bottom, frame.top_right, frame.vertical, frame.bottom_right);
  DrawLine(left, top, left, bottom, frame.top_left, frame.vertical, frame.bottom_left);
  DrawLine(left, bottom, right, bottom, frame.bottom_left, frame.horizontal, frame.bottom_right);
}

// A first or last of 0 leaves the fill character at that end.
void DrawLine(int left, int top, int right, int bottom, std::uint8_t first, std::uint8_t fill,
              std::uint8_t last) {
  // A single cell has left equal to right, so it counts as vertical and draws nothing.
  const bool horizontal = left != right;
  const int n = horizontal ? right - left + 1 : bottom - top + 1;
  if (n < 1) return;
  std::string line(static_cast<std::size_t>(n), static_cast<char>(fill));
  if (first != 0) line.front() = static_cast<char>(first);
  if (last != 0) line.back() = static_cast<char>(last);
  if (horizontal) {
    WriteText(left, top, line);
    return;
  }
  if (top == bottom) return;
  // WriteText runs along a row, so a vertical line goes out one character per row.
  for (int i = 0; i < n; ++i) WriteText(left, top + i, line.substr(static_cast<std::size_t>(i), 1));
}

}  // namespace screen

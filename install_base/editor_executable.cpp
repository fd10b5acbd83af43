#include "install_base/editor_executable.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "install_base/console_lines.h"
#include "install_base/write_lock.h"
#include "pc/console.h"
#include "pc/error_reason.h"
#include "pc/file_stamp.h"
#include "pc/files.h"
#include "screen/installer_screen.h"

namespace installer {
namespace {

// The largest single block the installer reserves: the whole executable is
// never held in memory, only this window of it.
constexpr std::size_t kWindowSize = 65519;
constexpr std::size_t kMaxName = 64;
constexpr std::size_t kVersionLengthAt = 122;
constexpr std::size_t kMaxVersion = 8;

struct ExecutableState {
  std::string name;
  pc::File file;
  std::vector<std::uint8_t> window;
  std::size_t filled = 0;
  std::uint64_t total_read = 0;  // the window's first byte is at total_read - filled
  bool valid = false;
  InstallationAreas areas;
  // As first read, for the check that another run has not changed it since.
  pc::FileStamp stamp;
  InstallationAreas areas_read;
};

ExecutableState& State() {
  static ExecutableState state;
  return state;
}

// A read that came short has no error number, and so no reason.
[[noreturn]] void ReadFailure() {
  FatalError("I/O error reading from " + State().name, pc::ErrorReason(State().file.Error()));
}

void SeekForRead(std::uint64_t offset) {
  if (State().file.Seek(offset) != 0) FatalError("Seek error while reading from " + State().name);
}

// A write lands in the window too, so that a later scan sees what the file
// now holds.
void UpdateWindow(std::uint64_t offset, const std::uint8_t* source, std::size_t count) {
  ExecutableState& s = State();
  if (!s.valid) return;
  const std::uint64_t begin = s.total_read - s.filled;
  const std::uint64_t end = s.total_read;
  const std::uint64_t from = std::max(begin, offset);
  const std::uint64_t to = std::min(end, offset + count);
  if (from >= to) return;
  std::memcpy(s.window.data() + (from - begin), source + (from - offset), static_cast<std::size_t>(to - from));
}

}  // namespace

void OpenEditorExecutable(std::string_view name, std::string_view version) {
  ExecutableState& s = State();
  screen::SetTextAttr(screen::Colours().heading);
  pc::console::Clear();
  s.name = std::string(name.substr(0, kMaxName));
  pc::console::WriteLine();
  pc::console::Write(s.name);
  pc::console::Write(" Installation Program Version ");
  pc::console::Write(version);
  pc::console::WriteLine();
  pc::console::WriteLine();
  if (!OpenForUpdate(s.name, s.file))
    FatalError("Executable file " + s.name + " not found", UpdateFailureReason(s.name, s.file.Error()));
  s.stamp = pc::StampOf(s.name);
  s.window.assign(kWindowSize, 0);
  s.filled = 0;
  s.total_read = 0;
  s.valid = false;
}

void LocateAreas() {
  InstallationAreas& a = State().areas;
  pc::console::WriteLine("Locating configuration items");
  a.keyboard_offset = ReadArea("KEYBOARD INSTALLATION AREA", a.keyboard.data(), a.keyboard.size());
  a.screen_offset = ReadArea("SCREEN INSTALLATION AREA", a.screen.data(), a.screen.size());
  a.main_offset = ReadArea("MAIN INSTALLATION AREA", a.main.data(), a.main.size());
  a.user_offset = ReadArea("USER INSTALLATION AREA", a.user.data(), a.user.size());
  State().areas_read = a;
}

std::uint32_t ReadArea(std::string_view marker, std::uint8_t* destination, std::uint16_t count) {
  ExecutableState& s = State();
  const std::size_t m = marker.size();
  const std::size_t keep = m + 1;  // one more than the marker: a marker across two reads is still found
  std::optional<std::size_t> p;
  if (s.valid) p = FindMarker(s.window.data(), s.filled, marker);
  if (!p) {
    if (s.window.size() != kWindowSize) s.window.assign(kWindowSize, 0);
    SeekForRead(0);
    s.filled = s.file.Read(s.window.data(), kWindowSize);
    if (s.file.Error() != 0) ReadFailure();
    s.total_read = s.filled;
    s.valid = true;
    for (;;) {
      p = FindMarker(s.window.data(), s.filled, marker);
      if (p) break;
      if (s.filled <= keep) return 0;
      std::memmove(s.window.data(), s.window.data() + (s.filled - keep), keep);
      // Errors of these reads are not examined: a read that delivers nothing
      // ends the scan.
      const std::size_t n = s.file.Read(s.window.data() + keep, kWindowSize - keep);
      s.total_read += n;
      s.filled = n + keep;
    }
  }
  const std::uint64_t offset = (s.total_read - s.filled) + *p + m;
  // Area offsets are 32-bit: an area beyond them could not be written back
  // to the right place, so it counts as not found.
  if (offset > UINT32_MAX) return 0;
  if (*p + m + count <= s.filled) {
    std::memcpy(destination, s.window.data() + *p + m, count);
  } else {
    SeekForRead(offset);
    // Read into a side buffer: a short read leaves the destination as it was.
    std::vector<std::uint8_t> bytes(count);
    if (s.file.Read(bytes.data(), count) < count) ReadFailure();
    std::copy(bytes.begin(), bytes.end(), destination);
  }
  return static_cast<std::uint32_t>(offset);
}

bool WriteArea(std::uint32_t offset, const std::uint8_t* source, std::uint16_t count) {
  ExecutableState& s = State();
  if (s.file.Seek(offset) != 0) FatalError("Seek error while writing to " + s.name);
  const std::size_t written = s.file.Write(source, count);
  if (written != count) {
    s.valid = false;  // the file's bytes there are not known any more
    return false;
  }
  UpdateWindow(offset, source, count);
  // Only bytes that reached the device count as written.
  return s.file.Sync() == 0;
}

std::optional<std::size_t> FindMarker(const std::uint8_t* buffer, std::size_t valid, std::string_view marker) {
  const std::size_t m = marker.size();
  if (m == 0 || valid < m || buffer == nullptr) return std::nullopt;
  for (std::size_t p = 0; p + m <= valid; ++p) {
    if (std::memcmp(buffer + p, marker.data(), m) == 0) return p;
  }
  return std::nullopt;
}

void CloseEditorExecutable() { State().file.Close(); }

namespace {

bool AreaUnchanged(std::uint32_t offset, const std::uint8_t* bytes, std::size_t count) {
  if (offset == 0) return true;
  pc::File& file = State().file;
  std::vector<std::uint8_t> now(count);
  return file.Seek(offset) == 0 && file.Read(now.data(), count) == count && std::memcmp(now.data(), bytes, count) == 0;
}

}  // namespace

bool ExecutableUnchanged() {
  const ExecutableState& s = State();
  const InstallationAreas& a = s.areas_read;
  return pc::StampOf(s.name) == s.stamp && AreaUnchanged(a.keyboard_offset, a.keyboard.data(), a.keyboard.size()) &&
         AreaUnchanged(a.screen_offset, a.screen.data(), a.screen.size()) &&
         AreaUnchanged(a.main_offset, a.main.data(), a.main.size()) &&
         AreaUnchanged(a.user_offset, a.user.data(), a.user.size());
}

InstallationAreas& Areas() { return State().areas; }

std::string EditorVersionText() {
  const InstallationAreas& a = State().areas;
  if (a.user_offset == 0) return {};
  const std::size_t length = std::min<std::size_t>(a.user[kVersionLengthAt], kMaxVersion);
  return std::string(reinterpret_cast<const char*>(a.user.data()) + kVersionLengthAt + 1, length);
}

const std::string& EditorName() { return State().name; }

void ResetEditorExecutable() {
  ResetWriteLock();
  ExecutableState& s = State();
  if (s.file.IsOpen()) s.file.Close();
  s = ExecutableState{};
}

}  // namespace installer

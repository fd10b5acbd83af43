// Feeds arbitrary bytes to the installer as its editor executable: the scan
// for the four areas must end with the areas, zeros or a fatal message, never
// with a crash or a read outside its buffers.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "installer/console_lines.h"
#include "installer/editor_executable.h"
#include "pc/process.h"

namespace {

struct Ended {};
void ThrowOnExit(int /*code*/) { throw Ended{}; }

std::filesystem::path& Folder() {
  static std::filesystem::path folder;
  return folder;
}

void RemoveFolder() {
  std::error_code ignored;
  std::filesystem::current_path(std::filesystem::temp_directory_path(), ignored);
  std::filesystem::remove_all(Folder(), ignored);
}

void EnterScratchFolder() {
  if (!Folder().empty()) return;
  std::random_device random;
  Folder() = std::filesystem::temp_directory_path() / ("qvinst-scan-fuzz-" + std::to_string(random()));
  std::filesystem::create_directories(Folder());
  std::filesystem::current_path(Folder());
  std::atexit(&RemoveFolder);
  pc::SetExitHandler(&ThrowOnExit);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  EnterScratchFolder();
  // The scan itself on the bytes as a buffer.
  for (const char* marker : {"KEYBOARD INSTALLATION AREA", "SCREEN INSTALLATION AREA", "MAIN INSTALLATION AREA",
                             "USER INSTALLATION AREA", "A"}) {
    const auto p = installer::FindMarker(data, size, marker);
    if (p && *p + std::char_traits<char>::length(marker) > size) __builtin_trap();
  }
  {
    std::ofstream out("QV.EXE", std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  installer::ResetEditorExecutable();
  try {
    installer::OpenEditorExecutable("QV.EXE", "3.0 ");
    installer::LocateAreas();
    (void)installer::EditorVersionText();
    // A second search, served from the kept window where it can be.
    std::uint8_t area[1027];
    installer::ReadArea("USER INSTALLATION AREA", area, sizeof area);
  } catch (const Ended&) {
  }
  installer::ResetEditorExecutable();
  return 0;
}

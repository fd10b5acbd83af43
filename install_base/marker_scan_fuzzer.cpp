// Feeds arbitrary bytes to the installer as its editor executable: the scan
// for the four areas must end with the areas, zeros or a fatal message, never
// with a crash or a read outside its buffers.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>

#include "install_base/console_lines.h"
#include "install_base/editor_executable.h"
#include "install_base/fuzz_scratch_folder.h"
#include "pc/process.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  installer::fuzzing::KeepArtifactsInTheStartFolder(argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const installer::fuzzing::InScratchFolder scratch("qvinst-scan-fuzz-");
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
  } catch (const installer::fuzzing::Ended&) {
  }
  installer::ResetEditorExecutable();
  return 0;
}

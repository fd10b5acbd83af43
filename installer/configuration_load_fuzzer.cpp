// Feeds arbitrary bytes to the installer as a configuration file to load
// into a sample editor executable: it must be loaded or refused, never crash.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "installer/configuration_file.h"
#include "installer/editor_executable.h"
#include "pc/process.h"
#include "tools/sample_executable.h"

namespace {

struct Ended {};
void ThrowOnExit(int /*code*/) { throw Ended{}; }

const std::vector<std::uint8_t>& Executable() {
  static const std::vector<std::uint8_t> bytes = [] {
    tools::SampleOptions options;
    options.minimum_size = 0;
    return tools::BuildSampleExecutable(options).bytes;
  }();
  return bytes;
}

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
  Folder() = std::filesystem::temp_directory_path() / ("qvinst-load-fuzz-" + std::to_string(random()));
  std::filesystem::create_directories(Folder());
  std::filesystem::current_path(Folder());
  std::atexit(&RemoveFolder);
  pc::SetExitHandler(&ThrowOnExit);
}

void Write(const char* name, const std::uint8_t* data, std::size_t size) {
  std::ofstream out(name, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  EnterScratchFolder();
  Write("QV.EXE", Executable().data(), Executable().size());
  Write("IN.CFG", data, size);
  installer::ResetEditorExecutable();
  try {
    installer::OpenEditorExecutable("QV.EXE", "3.0 ");
    installer::LocateAreas();
    installer::LoadConfigurationFile("IN.CFG");
  } catch (const Ended&) {
  }
  installer::ResetEditorExecutable();
  return 0;
}

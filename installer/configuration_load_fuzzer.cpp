// Feeds arbitrary bytes to the installer as a configuration file to load
// into a sample editor executable: it must be loaded or refused, never crash.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>

#include "installer/configuration_file.h"
#include "install_base/editor_executable.h"
#include "install_base/fuzz_scratch_folder.h"
#include "pc/process.h"
#include "tools/sample_executable.h"

namespace {

// Built on the first call and kept, so later inputs pay just for writing the files.
const std::vector<std::uint8_t>& Executable() {
  static const std::vector<std::uint8_t> bytes = [] {
    tools::SampleOptions options;
    options.minimum_size = 0;
    return tools::BuildSampleExecutable(options).bytes;
  }();
  return bytes;
}

// Truncating matters because a short input may follow a longer one. The stream closes on return,
// so the file is complete before the installer opens it.
void Write(const char* name, const std::uint8_t* data, std::size_t size) {
  std::ofstream out(name, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  installer::fuzzing::KeepArtifactsInTheStartFolder(argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const installer::fuzzing::InScratchFolder scratch("qvinst-load-fuzz-");
  Write("QV.EXE", Executable().data(), Executable().size());
  Write("IN.CFG", data, size);
  installer::ResetEditorExecutable();
  // Open, locate, load is RunInstaller's order, here without its version check and the keyboard
  // configuration that follows. Ended counts as a refusal; another exception type would escape and
  // stop the fuzzer.
  try {
    installer::OpenEditorExecutable("QV.EXE", "3.0 ");
    installer::LocateAreas();
    installer::LoadConfigurationFile("IN.CFG");
  } catch (const installer::fuzzing::Ended&) {
  }
  // Reached after a load and after a refusal alike, so no input inherits the executable of the one
  // before.
  installer::ResetEditorExecutable();
  return 0;
}

// Feeds damaged help sources through the whole conversion: every input must
// end in a finished help file or a fatal message, never in a crash or a hang.
// The first byte chooses the line width and some bindings for the key list.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "help/help_file_writer.h"
#include "help/help_source_reader.h"
#include "keyboard/command_table.h"
#include "pc/console.h"
#include "pc/files.h"
#include "pc/process.h"

namespace {

struct ProgramEnded {};
[[noreturn]] void ThrowOnExit(int) { throw ProgramEnded{}; }

// A folder of its own for QV.TXT and QV.HLP, removed when the run ends.
struct ScratchDirectory {
  std::filesystem::path path;
  ScratchDirectory() {
    path = std::filesystem::temp_directory_path() /
           ("qv_help_fuzz_" + std::to_string(std::random_device{}()));
    std::filesystem::create_directories(path);
    std::filesystem::current_path(path);
  }
  ~ScratchDirectory() {
    std::error_code ignored;
    std::filesystem::current_path(path.parent_path(), ignored);
    std::filesystem::remove_all(path, ignored);
  }
};

void EnterScratchDirectory() {
  static const ScratchDirectory scratch;
  pc::SetExitHandler(ThrowOnExit);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  EnterScratchDirectory();
  const std::uint8_t choice = size > 0 ? data[0] : 0;
  {
    std::ofstream out(help::kTextHelpFileName, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  keyboard::ResetCommandTable();
  auto& commands = keyboard::Commands();
  // Bind a few function keys, also to unnamed codes and twice.
  for (int n = 0; n < (choice & 7); ++n) {
    const auto scan = static_cast<char>(59 + ((choice >> 3) + 7 * n) % 82);
    commands[(choice * 37 + n * 61) % 256].primary.keys = std::string{'\0', scan};
    commands[(choice * 11 + n * 29) % 256].secondary.keys = std::string{'\0', scan};
  }
  help::ResetHelpFileWriter();
  help::ResetHelpSourceReader();
  pc::console::Reset();
  try {
    pc::TextReader reader;
    if (reader.Open(help::kTextHelpFileName) == 0) {
      help::CreateHelpFile();
      help::ConvertHelpText(reader, (choice & 0x80) ? 34 : 60);
      help::FinishHelpFile();
    }
  } catch (const ProgramEnded&) {
  }
  help::ResetHelpFileWriter();
  return 0;
}

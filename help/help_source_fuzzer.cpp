// Feeds damaged help sources through the whole conversion: every input must
// end in a finished help file or a fatal message, never in a crash or a hang.
// The first byte chooses the line width and some bindings for the key list.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>

#include "help/help_file_writer.h"
#include "help/help_source_reader.h"
#include "install_base/fuzz_scratch_folder.h"
#include "keyboard/command_table.h"
#include "pc/console.h"
#include "pc/files.h"
#include "pc/process.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  installer::fuzzing::KeepArtifactsInTheStartFolder(argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // QV.TXT and QV.HLP are read and written in the current folder.
  const installer::fuzzing::InScratchFolder scratch("qv-help-fuzz-");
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
  } catch (const installer::fuzzing::Ended&) {
  }
  help::ResetHelpFileWriter();
  return 0;
}

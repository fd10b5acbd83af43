#include "help/build_indexed_help.h"

#include "help/help_file_writer.h"
#include "help/help_source_reader.h"
#include "install_base/console_lines.h"
#include "pc/files.h"
#include "screen/installer_screen.h"

namespace help {

void BuildIndexedHelp(int line_width) {
  // Looked for before QV.HLP is touched, so a missing source leaves the old
  // help file as it was. Opening for update also refuses a read-only source.
  {
    pc::File probe;
    if (!installer::OpenForUpdate(kTextHelpFileName, probe)) {
      installer::FatalError("Text help file not found");
    }
    probe.Close();
  }
  pc::TextReader source;
  if (source.Open(kTextHelpFileName) != 0) installer::FatalError("Text help file not found");
  CreateHelpFile();
  const std::uint8_t attribute = screen::Colours().text;
  installer::ClearLineFrom(1, 1, attribute);
  screen::WriteAt("Writing indexed Help file...", 1, 1, attribute);
  ConvertHelpText(source, line_width);
  source.Close();
  FinishHelpFile();
}

}  // namespace help

/*
 * Runs one help build from start to end: it checks and opens the source, starts the new help file,
 * streams the converted text into it and finishes the index, which can be completed only when each
 * section's place and length are known.
 */
#include "help/build_indexed_help.h"

#include "help/help_file_writer.h"
#include "help/help_source_reader.h"
#include "install_base/console_lines.h"
#include "pc/error_reason.h"
#include "pc/files.h"
#include "screen/installer_screen.h"

namespace help {

namespace {

[[noreturn]] void SourceNotFound(const std::string& problem) {
  installer::FatalError("Text help file not found", std::string(kTextHelpFileName) + ": " + problem);
}

}  // namespace

std::string HelpSourceProblem() {
  // The first open tests that the file can be updated, the second that the reader accepts it; both
  // are closed again, so the caller opens the source itself.
  pc::File probe;
  if (!installer::OpenForUpdate(kTextHelpFileName, probe)) {
    return installer::UpdateFailureReason(kTextHelpFileName, probe.Error());
  }
  probe.Close();
  pc::TextReader source;
  if (const int error = source.Open(kTextHelpFileName); error != 0) return pc::ErrorReason(error);
  source.Close();
  return {};
}

void BuildIndexedHelp(int line_width) {
  // Looked for before QV.HLP is touched, so a missing source leaves the old
  // help file as it was.
  if (const std::string problem = HelpSourceProblem(); !problem.empty()) SourceNotFound(problem);
  pc::TextReader source;
  if (const int error = source.Open(kTextHelpFileName); error != 0) SourceNotFound(pc::ErrorReason(error));
  CreateHelpFile();
  const std::uint8_t attribute = screen::Colours().text;
  installer::ClearLineFrom(1, 1, attribute);
  screen::WriteAt("Writing indexed Help file...", 1, 1, attribute);
  ConvertHelpText(source, line_width);
  source.Close();
  FinishHelpFile();
}

}  // namespace help

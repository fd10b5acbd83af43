#include "installer/installer_run.h"

#include <string>
#include <string_view>

#include "help/build_indexed_help.h"
#include "installer/command_line.h"
#include "installer/configuration_file.h"
#include "install_base/console_lines.h"
#include "install_base/editor_executable.h"
#include "install_base/run_end.h"
#include "keyboard/configure_keyboard.h"
#include "keyboard/keyboard_layout.h"
#include "pc/console.h"
#include "pc/files.h"
#include "pc/process.h"
#include "screen/installer_screen.h"
#include "screen/wait_hint.h"

namespace installer {
namespace {

constexpr std::string_view kEditorName = "QV.EXE";
constexpr std::string_view kProgramVersion = "3.0 ";
constexpr std::string_view kRequiredEditorVersion = "3.0.010d";
constexpr std::size_t kConfigurationCopyFlag = 246;
constexpr std::size_t kVersionLengthAt = 122;
// The run's own end when QV.CFG could not be written, so that a script can
// tell, whatever else the run did.
constexpr int kConfigurationNotWritten = 24;

void ClosingLine(std::string_view outcome) {
  pc::console::WriteLine(EditorName() + " V" + std::string(kProgramVersion) + std::string(outcome));
}

bool ConfigurationCopyWanted() { return Areas().main[kConfigurationCopyFlag] != 0; }

void CheckEditorVersion() {
  // A length byte above the field's 8 characters names some other version,
  // whatever the 8 characters there read.
  const bool whole = Areas().user[kVersionLengthAt] == kRequiredEditorVersion.size();
  if (whole && EditorVersionText() == kRequiredEditorVersion) return;
  pc::console::WriteLine("**** ERROR QVINST VERSION DOES NOT MATCH QV VERSION  *****");
  pc::console::WriteLine();
  pc::console::WriteLine("INSTALLATION ABORTED");
  EndRun(20);
}

// After the layout is in the executable: the help file that names its keys,
// and the configuration copy when the editor asks for one. An editor whose
// list size is 0 has none of the keys, though the help file names them.
// False when the configuration copy could not be written.
bool FinishConfiguration(int help_line_width, std::string_view without_list_room) {
  // QV.EXE has changed already: a fatal error of the help's rebuild says so.
  bool help_there = false;
  SetFatalErrorNote(std::string("QV.EXE was written; QV.HLP was not rebuilt") +
                    (pc::FileExists("QV.HLP", help_there) == 0 && help_there ? "; the old QV.HLP is kept" : ""));
  help::BuildIndexedHelp(help_line_width);
  SetFatalErrorNote("");
  const bool written = !ConfigurationCopyWanted() || WriteConfigurationFile(keyboard::ListBuffer().data());
  ClosingLine("successfully configured");
  if (keyboard::CurrentArea().list_size == 0) pc::console::WriteLine(without_list_room);
  return written;
}

// Said at the start of a run that rebuilds the help, before the user edits a
// layout the help would be built for. The run waits for a key, as the next
// screen follows at once and would take the line away unread.
void WarnOfAMissingHelpSource() {
  const std::string problem = help::HelpSourceProblem();
  if (problem.empty()) return;
  pc::console::Write("QV.TXT cannot be opened: " + problem + "; QV.HLP will not be rebuilt");
  screen::WriteWaitHint("press a key");
  if (pc::console::ReadKey(13) == 0) pc::console::ReadKey(0);
  pc::console::WriteLine();
}

}  // namespace

void RunInstaller() {
  SwitchOffBreakChecking();
  const std::vector<std::string> arguments = pc::Arguments();
  const RunSettings settings = ReadCommandLine(arguments);
  // The screen layer looks for its switches in every argument; a file name
  // behind /L is a path and must not select any of them.
  pc::SetArguments(ArgumentsWithoutFileNames(arguments));
  screen::InitInstallerScreen();
  pc::SetArguments(arguments);

  OpenEditorExecutable(kEditorName, kProgramVersion);
  if (!settings.extract) WarnOfAMissingHelpSource();
  LocateAreas();
  CheckEditorVersion();

  bool configuration_written = true;
  if (settings.extract) {
    configuration_written = WriteConfigurationFile(nullptr);
    ClosingLine("configuration extracted");
  } else if (settings.load) {
    LoadConfigurationFile(settings.configuration_name);
    keyboard::ConfigureKeyboard(keyboard::ConfigureMode::kLoad);
    configuration_written = FinishConfiguration(
        settings.help_line_width, "QV.EXE has no room for a key list: it takes no keys; QV.HLP names them");
  } else if (keyboard::ConfigureKeyboard(keyboard::ConfigureMode::kInteractive)) {
    configuration_written = FinishConfiguration(
        settings.help_line_width, "QV.EXE has no room for a key list: no keys were written; QV.HLP names them");
  }

  CloseEditorExecutable();
  pc::console::WriteLine();
  EndRun(configuration_written ? 0 : kConfigurationNotWritten);
}

}  // namespace installer

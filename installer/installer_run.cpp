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

namespace installer {
namespace {

constexpr std::string_view kEditorName = "QV.EXE";
constexpr std::string_view kProgramVersion = "3.0 ";
constexpr std::string_view kRequiredEditorVersion = "3.0.010d";
constexpr std::size_t kConfigurationCopyFlag = 246;
constexpr std::size_t kVersionLengthAt = 122;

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
void FinishConfiguration(int help_line_width, std::string_view without_list_room) {
  // QV.EXE has changed already: a fatal error of the help's rebuild says so.
  bool help_there = false;
  SetFatalErrorNote(std::string("QV.EXE was written; QV.HLP was not rebuilt") +
                    (pc::FileExists("QV.HLP", help_there) == 0 && help_there ? "; the old QV.HLP is kept" : ""));
  help::BuildIndexedHelp(help_line_width);
  SetFatalErrorNote("");
  if (ConfigurationCopyWanted()) WriteConfigurationFile(keyboard::ListBuffer().data());
  ClosingLine("successfully configured");
  if (keyboard::CurrentArea().list_size == 0) pc::console::WriteLine(without_list_room);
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
  LocateAreas();
  CheckEditorVersion();

  if (settings.extract) {
    WriteConfigurationFile(nullptr);
    ClosingLine("configuration extracted");
  } else if (settings.load) {
    LoadConfigurationFile(settings.configuration_name);
    keyboard::ConfigureKeyboard(keyboard::ConfigureMode::kLoad);
    FinishConfiguration(settings.help_line_width,
                        "QV.EXE has no room for a key list: it takes no keys; QV.HLP names them");
  } else if (keyboard::ConfigureKeyboard(keyboard::ConfigureMode::kInteractive)) {
    FinishConfiguration(settings.help_line_width,
                        "QV.EXE has no room for a key list: no keys were written; QV.HLP names them");
  }

  CloseEditorExecutable();
  pc::console::WriteLine();
  EndRun(0);
}

}  // namespace installer

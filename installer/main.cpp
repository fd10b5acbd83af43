// qvinst: installs and configures the QV editor by patching its executable.
#include "installer/installer_run.h"
#include "pc/boot.h"
#include "pc/process.h"

namespace {

// The adjacent literals join into one string, so every line has to carry its own line break. The
// exit codes repeat those of the run: 20 from the editor version check, 21 to 23 from refused
// configuration files and 24 when QV.CFG could not be written. A code added or changed there has
// to be changed here too.
constexpr const char* kUsage =
    "Usage: qvinst [/C | /L<file>] [/40] [/G] [/Q] [/B]\n"
    "\n"
    "Installs and configures the QV editor. Start it in the folder that holds\n"
    "QV.EXE, its help source QV.TXT and, for /L, the configuration file.\n"
    "\n"
    "  (no switch)  edit the keyboard layout of QV.EXE; W writes it back and\n"
    "               rebuilds the help file QV.HLP, Q quits without changes\n"
    "  /C           extract: copy the installation areas of QV.EXE into QV.CFG\n"
    "  /L<file>     load the keyboard layout from a configuration file into\n"
    "               QV.EXE, then rebuild QV.HLP (the name follows at once:\n"
    "               /LQV.CFG)\n"
    "  /40          help lines 34 characters wide instead of 60\n"
    "  /G, /Q       write the screen through the BIOS instead of directly\n"
    "  /B           monochrome colours\n"
    "\n"
    "Keys of the key editor: the arrows move, PgUp and PgDn page, Enter edits\n"
    "a key field, R (R-restore defaults) restores the defaults of every\n"
    "command, Esc leaves for the W(rite)/Q(uit) question. While a key sequence\n"
    "is typed, Scroll Lock switches between command mode (Backspace removes a\n"
    "key, C clears, R (R-restore) undoes this field's edit, Enter accepts, Esc\n"
    "ends) and literal mode (every key taken as typed). Press the Scroll Lock\n"
    "key, or the chord Ctrl-Alt-S where the terminal does not pass it on.\n"
    "Meanwhile the rule under the help line shows what the keys typed so far\n"
    "clash with (\"free\" when nothing). After a W refused for conflicts, the\n"
    "first Tab goes to the slot you changed last where it is marked, the next\n"
    "Tabs to the next marked slot, Shift-Tab to the one before.\n"
    "\n"
    "The screen is drawn in monochrome when TERM is unset, empty or dumb, or\n"
    "NO_COLOR is set to a value that is not empty. A terminal needs at least\n"
    "80 x 16 cells; with fewer than 25 rows the title row stays and the rest\n"
    "follows the cursor. To try it: make-sample-qvexe PATH writes a sample\n"
    "QV.EXE, and make install puts a sample help source beside it as\n"
    "PREFIX/share/qvinst/QV.TXT (tools/sample_data/QV.TXT in the source tree).\n"
    "\n"
    "Exit codes: 0 done (also when you quit), 1 fatal error (or a terminal too\n"
    "small), 20 QV.EXE is not version 3.0.010d, 21 not a configuration file,\n"
    "22 no keyboard layout in it, 23 keyboard layout of the wrong length or\n"
    "unusable, 24 QV.CFG could not be written (the rest of the run is done).\n"
    "\n"
    "  -h, /?, --help  this text        --version  the version\n";

}  // namespace

int main(int argc, char** argv) {
  // Comes first so that a request for the help text or the version ends with code 0 before the
  // installer starts; QV.EXE is not opened and need not exist.
  if (pc::AnswerInfoRequest(argc, argv, kUsage, "qvinst 3.0 (for QV 3.0.010d)\n")) return 0;
  // RunInstaller takes no parameters and reads its switches through pc::Arguments(), so the
  // command line is handed over before it starts.
  pc::Boot(argc, argv);
  // Does not return: the run ends the program itself with its own exit code. Nothing placed after
  // this call would be executed, and main needs no return value here.
  installer::RunInstaller();
}

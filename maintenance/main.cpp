// qvlex: builds and changes the main spelling dictionaries of the QV editor.
#include "maintenance/maintenance_run.h"
#include "pc/boot.h"
#include "pc/process.h"

namespace {

constexpr const char* kUsage =
    "Usage: qvlex [/G] [/R] [/B] [/Q]\n"
    "\n"
    "Builds and changes a main dictionary (.LEX) of the QV editor's word\n"
    "checker. Fill the form and leave its last entry to start the run:\n"
    "\n"
    "  Source Dictionary  the dictionary read (default QV_MAIN.LEX); for C an\n"
    "                     auxiliary dictionary (.DIC)\n"
    "  Target Dictionary  the dictionary written (default QV_MAIN.LEX); when it\n"
    "                     is the source, the old one is kept with the extension BAK\n"
    "  Run mode           A adds the words of the change file, D deletes them,\n"
    "                     C converts an auxiliary dictionary\n"
    "  Change File        a plain word list, one word per line (default QV_AUX.DIC)\n"
    "\n"
    "One work file holds at most 65535 words; split a larger change file and\n"
    "add its parts in several runs.\n"
    "\n"
    "  /G           write the screen through the BIOS instead of directly\n"
    "  /R           wait for the display's retrace (no snow on old colour cards)\n"
    "  /Q           accepted; has no effect here\n"
    "  /B           monochrome colours\n"
    "\n"
    "Keys: Tab, Enter, Down and PgDn go to the next entry, Up and PgUp to the\n"
    "one before, Ctrl-Home to the first, Ctrl-End to the change file; Esc ends\n"
    "without a run. In an entry: the arrows, Home, End, Del, Backspace, Ins\n"
    "(insert or overwrite). Scroll Lock is read as the keyboard gives it, or\n"
    "as the chord Ctrl-Alt-S where the terminal does not pass it on.\n";

}  // namespace

int main(int argc, char** argv) {
  if (pc::AnswerInfoRequest(argc, argv, kUsage, "qvlex 3.0 (Word Orvel main dictionary maintenance)\n")) return 0;
  pc::Boot(argc, argv);
  maintenance::RunMaintenance();
}

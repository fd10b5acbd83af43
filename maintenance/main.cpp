// qvlex: builds and changes the main spelling dictionaries of the QV editor.
#include "maintenance/maintenance_run.h"
#include "pc/boot.h"
#include "pc/process.h"

namespace {

// The text restates behaviour that lives elsewhere, so a change there needs one here: the default
// names come from RunState, and the key moves from RunEntryForm. The limit of 65535 words is the
// largest 16-bit number, the width in which SortRecords takes its count. It holds per work file:
// with ten files the words are divided by bin, so a run can take more in total, as long as no
// single file passes the limit.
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
    "add its parts in several runs, or use qvdict add, which takes lists of any\n"
    "size.\n"
    "\n"
    "Names in the form are typed in ASCII (characters 32 to 126; any other key\n"
    "beeps, and many terminals mute the bell): blaabaer.lex, not blåbær.lex. To\n"
    "reach a file whose name has other characters, give it a link with an ASCII\n"
    "name (ln -s blåbær.lex BLAABAER.LEX) or use qvdict, which takes any name.\n"
    "\n"
    "  /G           write the screen through the BIOS instead of directly\n"
    "  /R           wait for the display's retrace (no snow on old colour cards)\n"
    "  /Q           accepted; has no effect here\n"
    "  /B           monochrome colours\n"
    "\n"
    "Keys: Tab, Enter, Down and PgDn go to the next entry, Up and PgUp to the\n"
    "one before, Ctrl-Home to the first, Ctrl-End to the change file; Esc ends\n"
    "without a run. In an entry: the arrows, Home, End, Del, Backspace, Ctrl-P\n"
    "(empty the entry), Ins (insert or overwrite). Entries start in overwrite\n"
    "mode (an underline cursor; insert mode shows a block). Scroll Lock is read\n"
    "as the keyboard gives it, or as the chord Ctrl-Alt-S where the terminal\n"
    "does not pass it on.\n"
    "\n"
    "The screen is drawn in monochrome when TERM is unset, empty or dumb, or\n"
    "NO_COLOR is set to a value that is not empty. A terminal needs at least\n"
    "80 x 16 cells; with fewer than 25 rows the title row stays and the rest\n"
    "follows the cursor.\n"
    "\n"
    "Exit code: 0 whenever the run ends, also after an error it has reported in\n"
    "its window; 1 for a fatal error of the screen library (FATAL - ...) or a\n"
    "terminal too small.\n"
    "\n"
    "  -h, /?, --help  this text        --version  the version\n";

}  // namespace

int main(int argc, char** argv) {
  // Answered before Boot, so a request for the help or the version never reaches the set-up of the
  // run or the form.
  if (pc::AnswerInfoRequest(argc, argv, kUsage, "qvlex 3.0 (Word Orvel main dictionary maintenance)\n")) return 0;
  pc::Boot(argc, argv);
  // RunMaintenance does not return, so the exit code of a run is set where the run ends and not
  // here. Code added after this call would never be reached.
  maintenance::RunMaintenance();
}

/*
 * Takes a run from a cleared state and a drawn window through the form to the finished dictionary.
 * The steps after the form depend on their order: words are distributed to work files, these are
 * sorted, and the merge reads the sorted list that the finish then deletes.
 */
#include "maintenance/maintenance_run.h"

#include "maintenance/entry_form.h"
#include "maintenance/finish.h"
#include "maintenance/merge.h"
#include "maintenance/openings.h"
#include "maintenance/run_state.h"
#include "maintenance/work_files.h"
#include "pc/console.h"
#include "pc/process.h"
#include "screen/display_state.h"
#include "screen/frame_sets.h"
#include "screen/windows.h"

namespace maintenance {

void RunMaintenance() {
  ResetRun();
  ResetWorkFiles();
  screen::InitScreen();
  screen::InitWindows();
  pc::console::Clear();
  RunState& run = Run();
  run.window = screen::OpenWindow(" SPELL ORVEL - Word Orvel Main Dictionary Maintenance V3.0 ", 1, 2, 80, 20,
                                  screen::WindowAttrs().highlight, screen::kDoubleFrame, false);
  screen::ShowCursor();
  // Leaving the form exits with code 0 before any name is checked or file opened.
  if (!RunEntryForm()) {
    screen::SetCursorShape(screen::kHiddenShape);
    screen::CloseWindow(run.window);
    screen::ShowCursor();
    pc::Exit(0);
  }
  screen::SetCursorShape(screen::kHiddenShape);
  CheckNames();
  OpenFiles();
  DistributeWords();
  SortWorkFiles();
  MergeDictionaries();
  FinishRun();
  EndRun();
}

}  // namespace maintenance

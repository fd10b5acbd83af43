#include "maintenance/openings.h"

#include <cerrno>
#include <string>

#include "dictionary/complete_name.h"
#include "dictionary/write_error_report.h"
#include "maintenance/change_words.h"
#include "maintenance/name_checks.h"
#include "maintenance/run_state.h"
#include "maintenance/work_files.h"
#include "pc/console.h"
#include "screen/display_state.h"
#include "screen/windows.h"

namespace maintenance {
namespace {

bool Contains(const std::string& name, std::string_view part) {
  return name.find(part) != std::string::npos;
}

// The same file under two names counts as one name: a link must not make
// the run empty a file it still has to read.
bool SameName(const std::string& a, const std::string& b) { return a == b || pc::SameFile(a, b); }

// The work files and the sorted list are created (so emptied) while the
// words are still to be read, and deleted at the end.
bool IsWorkFile(const std::string& name) {
  for (int i = 0; i < kWorkFileCount; ++i)
    if (SameName(name, dictionary::CompleteName("$$SORT$$." + Number(i)))) return true;
  return SameName(name, dictionary::CompleteName(kSortedListName));
}

[[noreturn]] void RefuseNames(std::string_view message) {
  WriteAt(5, 6, message);
  WriteLine();
  EndRun();
}

// Only a source that is not there gets the question; any other failure would
// let the final rename replace a dictionary that exists.
bool SourceMissing(int code) { return code == ENOENT || code == ENOTDIR; }

void AskAboutMissingSource() {
  screen::ShowCursor();
  WriteAt(5, 6, "Source Dictionary not found is this ok? : (Y/N)");
  for (;;) {
    const std::string answer = pc::console::ReadLine("N");
    const char c = answer.empty() ? ' ' : answer[0];
    if (c == 'Y' || c == 'y' || c == 'N' || c == 'n') {
      WriteLine();
      screen::SetCursorShape(screen::kHiddenShape);
      if (c == 'N' || c == 'n') {
        screen::CloseWindow(Run().window);
        screen::ShowCursor();
        EndRun();
      }
      return;
    }
  }
}

void ReportWriteFailure(int io_code, const std::string& file_name) {
  WriteLine(dictionary::WriteErrorMessage(io_code, file_name));
  WaitForEnter();
  EndRun();
}

}  // namespace

void InstallWriteErrorReport() { dictionary::SetWriteErrorReport(ReportWriteFailure); }

void CheckNames() {
  RunState& run = Run();
  run.source_name = dictionary::CompleteName(run.source_name);
  run.change_name = dictionary::CompleteName(run.change_name);
  run.target_name = dictionary::CompleteName(run.target_name);
  run.source_is_main = Contains(run.source_name, ".LEX");
  run.target_is_main = Contains(run.target_name, ".LEX");
  if (Mode() == 'C') {
    if (run.source_is_main || !run.target_is_main)
      RefuseNames("Convert source must be .DIC and target must be .LEX");
    if (IsWorkFile(run.source_name)) RefuseNames("Source dictionary must not be a work file of the run");
  } else {
    if (!run.source_is_main || !run.target_is_main)
      RefuseNames("For Add or Delete both source and target must be .LEX");
    // Creating the target would empty the change file before it is read.
    if (SameName(run.target_name, run.change_name))
      RefuseNames("Target dictionary and change file must not be the same file");
    if (IsWorkFile(run.change_name)) RefuseNames("Change file must not be a work file of the run");
  }
}

void OpenFiles() {
  RunState& run = Run();
  if (Mode() != 'C') {
    const int code = run.change_file.Open(run.change_name);
    if (code != 0) EndWithMessage(IoErrorOnFile(code, run.change_name), true);
  }
  bool opened = false;
  int code = 0;
  if (run.source_is_main) {
    opened = run.main_reader.Open(run.source_name);
    code = run.main_reader.IoCode();
  } else {
    opened = run.aux_reader.Open(run.source_name);
    code = run.aux_reader.IoCode();
  }
  if (!opened) {
    if (Mode() == 'A' && SourceMissing(code)) {
      AskAboutMissingSource();
      run.main_reader.MarkExhausted();
      run.no_old_dictionary = true;
    } else {
      EndWithMessage(IoErrorOnFile(code, run.source_name), true);
    }
  }
  if (SameName(run.target_name, run.source_name)) {
    run.target_name = SetExtension(run.target_name, "$$$");
    run.temporary_target = true;
  } else if (pc::FileExists(run.target_name)) {
    // A dictionary that is there is not emptied before its successor is
    // complete; one that could not be replaced is refused now, not at the end.
    pc::File probe;
    const int code = probe.Open(run.target_name, pc::OpenMode::kReadWrite);
    if (code != 0) EndWithMessage(IoErrorOnFile(code, run.target_name), true);
    probe.Close();
    run.replaced_name = run.target_name;
    run.target_name = SetExtension(run.target_name, "$$$");
    run.replacing_target = true;
  }
  // A source under the temporary name would be emptied by the create, one
  // under the backup name would be deleted to make room for itself.
  if ((run.temporary_target || run.replacing_target) && !run.no_old_dictionary &&
      SameName(run.target_name, run.source_name))
    RefuseNames("Source dictionary must not have the extension $$$");
  if (run.temporary_target && !run.no_old_dictionary && SetExtension(run.source_name, "BAK") == run.source_name)
    RefuseNames("Source dictionary must not have the extension BAK");
  // The temporary name may be the change file's as well.
  if (Mode() != 'C' && (run.temporary_target || run.replacing_target) && SameName(run.target_name, run.change_name))
    RefuseNames("Target dictionary and change file must not be the same file");
  if (!run.writer.Create(run.target_name)) EndWithMessage(IoErrorOnFile(run.writer.IoCode(), run.target_name), true);
  run.input_word_count = 0;
  ResetChangeWords();
}

}  // namespace maintenance

#include "maintenance/finish.h"

#include "dictionary/write_error_report.h"

#include "maintenance/name_checks.h"
#include "maintenance/run_state.h"
#include "maintenance/work_files.h"
#include "pc/console.h"
#include "screen/display_state.h"

namespace maintenance {
namespace {

// A rename or delete that failed: say where both dictionaries stand, wait,
// and end without touching anything else.
[[noreturn]] void StopRenames(const std::string& what, int code, const std::string& old_at,
                              const std::string& new_at) {
  WriteLine("IO error " + Number(code) + " " + what);
  WriteLine("Old dictionary is " + old_at + ", new dictionary is " + new_at);
  WaitForEnter();
  EndRun();
}

}  // namespace

void FinishRun() {
  RunState& run = Run();
  const char mode = Mode();
  std::string work_note;
  if (const int code = pc::DeleteFile(kSortedListName); code != 0)
    work_note = "IO error " + Number(code) + " deleting work file " + kSortedListName;
  if (mode != 'C' && !run.no_old_dictionary) run.main_reader.Close();
  run.writer.Close();  // a failed close is reported as a failed write
  // The new dictionary must be on the disk before it takes the old one's
  // place; a failure here is a failed write like any other.
  {
    pc::File written;
    int code = written.Open(run.target_name, pc::OpenMode::kRead);
    if (code == 0) code = written.Sync();
    if (code == 0) code = written.Close();
    if (code != 0) dictionary::ReportWriteError(code, run.target_name);
  }

  if (run.temporary_target) {
    // The source always becomes the backup when it opened, whatever it
    // yielded: otherwise an empty or damaged source would go with no copy left.
    if (!run.no_old_dictionary) {
      run.backup_name = SetExtension(run.source_name, "BAK");
      if (pc::FileExists(run.backup_name)) {
        const int code = pc::DeleteFile(run.backup_name);
        if (code != 0)
          StopRenames("deleting " + run.backup_name, code, run.source_name, run.target_name);
      }
      pc::CopyPermissions(run.source_name, run.target_name);
      const int code = pc::RenameFile(run.source_name, run.backup_name);
      if (code != 0)
        StopRenames("renaming " + run.source_name + " to " + run.backup_name, code, run.source_name,
                    run.target_name);
    }
    run.final_name = run.source_name;
    const int code = pc::RenameFile(run.target_name, run.final_name);
    if (code != 0)
      StopRenames("renaming " + run.target_name + " to " + run.final_name, code,
                  run.no_old_dictionary ? std::string("not there") : run.backup_name, run.target_name);
  } else if (run.replacing_target) {
    run.backup_name = run.source_name;
    run.final_name = run.replaced_name;
    pc::CopyPermissions(run.final_name, run.target_name);
    const int code = pc::RenameFile(run.target_name, run.final_name);
    if (code != 0)
      StopRenames("renaming " + run.target_name + " to " + run.final_name, code, run.final_name,
                  run.target_name);
  } else {
    run.backup_name = run.source_name;
    run.final_name = run.target_name;
  }

  WriteAt(1, ReportRow(), "");
  const std::int64_t n = run.writer.WordCount();
  std::int64_t m = run.main_reader.WordCount();
  std::int64_t k = run.aux_reader.WordCount();
  if (run.no_old_dictionary) m = k = 0;
  WriteLine("Dictionary " + run.final_name + " written with " + Number(n) + " words");
  if (!run.no_old_dictionary) {
    if (run.source_is_main && m > 0) {
      WriteLine("Old dictionary saved as " + run.backup_name + " contains " + Number(m) + " words");
    } else if (k > 0) {
      WriteLine("Old dictionary saved as " + run.backup_name + " contains " + Number(k) + " words");
    }
  }
  if (mode != 'C') {
    WriteLine("Input file " + run.change_name + " contained " + Number(run.input_word_count) + " words");
    const auto difference = static_cast<std::int32_t>(mode == 'A' ? n - m : m - n);
    WriteLine(std::string(24, ' ') + Number(difference) + (mode == 'A' ? " words added" : " words deleted"));
  }
  if (!work_note.empty()) WriteLine(work_note);
  screen::ShowCursor();
}

}  // namespace maintenance

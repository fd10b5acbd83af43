#include "maintenance/finish.h"

#include "dictionary/complete_name.h"
#include "dictionary/main_dict_reader.h"
#include "maintenance/change_words.h"
#include "maintenance/leftovers.h"
#include "maintenance/run_state.h"
#include "maintenance/work_files.h"
#include "pc/console.h"
#include "pc/error_reason.h"
#include "pc/replacement_standing.h"
#include "screen/display_state.h"

namespace maintenance {
namespace {

// A rename or delete that failed: say where both dictionaries stand, wait,
// and end without touching anything else.
[[noreturn]] void StopRenames(const std::string& what, int code, const std::string& old_at,
                              const std::string& new_at) {
  WriteLine("IO error " + Number(code) + " " + what);
  WriteLine("Old dictionary is " + old_at + ", new dictionary is " + new_at);
  WaitForEnter(code);
  EndRun();
}

// The words of the dictionary about to be replaced, for the report of its
// backup. One that cannot be read to its end ends the run: the report would
// give a count that is not its own.
std::uint32_t WordsIn(const std::string& name) {
  dictionary::MainDictReader reader;
  const bool opened = reader.Open(name);
  while (opened && reader.NextWord()) {
  }
  if (reader.IoCode() != 0) {
    WriteAt(1, ReportRow(), "");
    EndWithMessage(IoErrorOnFile(reader.IoCode(), dictionary::CompleteName(name)), true);
  }
  reader.Close();
  return reader.WordCount();
}

}  // namespace

void FinishRun() {
  RunState& run = Run();
  const char mode = Mode();
  std::string work_note;
  if (const int code = pc::DeleteFile(kSortedListName); code != 0)
    work_note = "IO error " + Number(code) + " deleting work file " + kSortedListName + " - " + pc::ErrorReason(code);
  if (mode != 'C' && !run.no_old_dictionary) run.main_reader.Close();
  // Synced and closed by the replacement; a failed close is a failed write.
  run.replacement.NewFile() = run.writer.Release();

  pc::FileReplacement& replacement = run.replacement;
  const std::string file = dictionary::CompleteName(replacement.FileName());
  const std::string backup = replacement.KeepsBackup() ? dictionary::CompleteName(replacement.BackupName()) : "";
  const std::string pending =
      replacement.KeepsBackup() ? dictionary::CompleteName(replacement.PendingBackupName()) : "";
  const std::uint32_t replaced_words =
      run.replacing_target && replacement.KeepsBackup() ? WordsIn(replacement.FileName()) : 0;
  if (const int code = replacement.Commit(); code != 0) {
    using Place = pc::ReplacementStanding::Place;
    const pc::ReplacementStanding standing = pc::StandingAfter(replacement);
    std::string what;
    switch (standing.failed) {
      case pc::ReplacementStanding::Failed::kWrite:
        // The new dictionary is not on the disk: a failed write like any other.
        EndWithMessage(WriteErrorMessage(code, run.target_name), true, code);
      case pc::ReplacementStanding::Failed::kKeepBackup:
        what = "keeping " + file + " as " + backup;
        break;
      case pc::ReplacementStanding::Failed::kWriteIn:
        what = "writing " + file;
        break;
      case pc::ReplacementStanding::Failed::kRename:
        what = "renaming " + run.target_name + " to " + file;
        break;
      case pc::ReplacementStanding::Failed::kSyncFolder:
        what = "syncing the folder of " + file;
        break;
    }
    if (standing.KeepsNewFile()) KeepNewDictionary();
    if (standing.new_version == Place::kFile) StopRenames(what, code, backup.empty() ? "gone" : backup, file);
    if (standing.old_version == Place::kFile) StopRenames(what, code, file, run.target_name);
    WriteLine("IO error " + Number(code) + " " + what);
    WriteLine((standing.file_damaged ? file + " is damaged; the" : "The") +
              std::string(" old dictionary is whole in ") + pending + ", the new one in " + run.target_name +
              "; the next run puts the old one back");
    WaitForEnter();
    EndRun();
  }
  // The source always becomes the backup when it opened, whatever it yielded:
  // otherwise an empty or damaged source would go with no copy left.
  const std::string saved = run.temporary_target ? backup : run.source_name;

  WriteAt(1, ReportRow(), "");
  const std::int64_t n = run.writer.WordCount();
  std::int64_t m = run.main_reader.WordCount();
  std::int64_t k = run.aux_reader.WordCount();
  if (run.no_old_dictionary) m = k = 0;
  WriteLine("Dictionary " + file + " written with " + Number(n) + " words");
  if (!run.no_old_dictionary) {
    if (run.source_is_main && m > 0) {
      WriteLine("Old dictionary saved as " + saved + " contains " + Number(m) + " words");
    } else if (k > 0) {
      WriteLine("Old dictionary saved as " + saved + " contains " + Number(k) + " words");
    }
  }
  if (run.replacing_target && !backup.empty())
    WriteLine("Replaced dictionary kept as " + backup + " contains " + Number(replaced_words) +
              " words");
  if (mode != 'C') {
    WriteLine("Input file " + run.change_name + " contained " + Number(run.input_word_count) + " words");
    const auto difference = static_cast<std::int32_t>(mode == 'A' ? n - m : m - n);
    WriteLine(std::string(24, ' ') + Number(difference) + (mode == 'A' ? " words added" : " words deleted"));
    if (const std::string encoding = ChangeFileEncodingLine(); !encoding.empty()) WriteLine(encoding);
    if (const std::uint64_t skipped = SkippedChangeWords(); skipped > 0)
      WriteLine(Number(static_cast<long long>(skipped)) + " words skipped: characters outside code page 865");
  }
  if (!work_note.empty()) WriteLine(work_note);
  if (replacement.Restored())
    WriteLine(file + " was put back from " + dictionary::CompleteName(replacement.PendingBackupName()) +
              ", which a stopped run left");
  screen::ShowCursor();
}

}  // namespace maintenance

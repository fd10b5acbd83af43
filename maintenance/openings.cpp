#include "maintenance/openings.h"

#include <cerrno>
#include <string>
#include <utility>
#include <vector>

#include "dictionary/complete_name.h"
#include "maintenance/change_words.h"
#include "maintenance/leftovers.h"
#include "maintenance/name_checks.h"
#include "maintenance/run_locks.h"
#include "maintenance/run_state.h"
#include "maintenance/source_check.h"
#include "maintenance/work_files.h"
#include "pc/console.h"
#include "pc/kept_listing.h"
#include "screen/display_state.h"
#include "screen/windows.h"

namespace maintenance {
namespace {

bool Contains(const std::string& name, std::string_view part) {
  return name.find(part) != std::string::npos;
}

// The same file under two names counts as one name: a link must not make
// the run empty a file it still has to read.
// The work files and the sorted list are created (so emptied) while the
// words are still to be read, and deleted at the end.
// The name is looked up once for all of them.
bool IsWorkFile(const std::string& name) {
  std::vector<std::string> names;
  for (int i = 0; i < kWorkFileCount; ++i) names.push_back(dictionary::CompleteName("$$SORT$$." + Number(i)));
  names.push_back(dictionary::CompleteName(kSortedListName));
  for (const std::string& work : names)
    if (name == work) return true;
  bool same = false;
  if (const int code = pc::SameFileAsAny(name, names, same); code != 0) EndWithFileError(code, name);
  return same;
}

[[noreturn]] void RefuseNames(std::string_view message) {
  WriteAt(5, 6, message);
  WriteLine();
  EndRun();
}

// Only a source that is not there gets the question; any other failure would
// let the final rename replace a dictionary that exists.
bool SourceMissing(int code) { return code == ENOENT || code == ENOTDIR; }

constexpr std::string_view kMissingSourceQuestion = "Source Dictionary not found is this ok? : (Y/N)";

void AskAboutMissingSource() {
  screen::ShowCursor();
  WriteAt(5, 6, kMissingSourceQuestion);
  char c = ' ';
  for (;;) {
    const std::string answer = pc::console::ReadLine("N");
    c = answer.empty() ? ' ' : answer[0];
    if (c == 'Y' || c == 'y' || c == 'N' || c == 'n') break;
    // An ignored line goes, so that the question plainly waits again.
    for (int row = pc::console::WhereY() - 1; row >= 6; --row) ClearRow(row);
    WriteAt(5, 6, kMissingSourceQuestion);
  }
  WriteLine();
  screen::SetCursorShape(screen::kHiddenShape);
  if (c == 'N' || c == 'n') {
    screen::CloseWindow(Run().window);
    screen::ShowCursor();
    EndRun();
  }
  // The run's own lines follow there: the question and the answers go.
  for (int row = pc::console::WhereY() - 1; row >= 6; --row) ClearRow(row);
}

// Whether a name of the run's own (a temporary, a backup) is where a user's
// file is: its name, or the file its links lead to. A link or another hard
// link under the run's name is not the file: removing or replacing that
// name leaves the file where it is.
bool SameFileName(const std::string& own, const std::string& users) {
  if (own == users) return true;
  std::string file;
  if (const int code = pc::LinkedFile(users, file); code != 0) EndWithFileError(code, users);
  return own == dictionary::CompleteName(file);
}

// The finish creates the temporaries and replaces the backup: a source or a
// change file under one of those names would be lost. A killed run's
// temporary may be a hard link of the source: that is no reason to refuse.
void CheckFinishNames() {
  const RunState& run = Run();
  const pc::FileReplacement& replacement = run.replacement;
  const bool source_there = !run.no_old_dictionary;
  const bool word_list = Mode() != 'C';
  const auto& temporaries = replacement.Temporaries();
  for (std::size_t i = 0; i < temporaries.size(); ++i) {
    const std::string name = dictionary::CompleteName(temporaries[i]);
    if (source_there && SameFileName(name, run.source_name))
      RefuseNames(i == 0 ? "Source dictionary must not have the extension $$$"
                         : "Source dictionary must not be a temporary file of the run");
    if (word_list && SameFileName(name, run.change_name))
      RefuseNames(i == 0 ? "Target dictionary and change file must not be the same file"
                         : "Change file must not be a temporary file of the run");
  }
  if (!replacement.KeepsBackup()) return;
  const std::string backup = dictionary::CompleteName(replacement.BackupName());
  if (source_there && SameFileName(backup, run.source_name))
    RefuseNames(run.temporary_target ? "Source dictionary must not have the extension BAK"
                                     : "Source dictionary must not be the backup of the target");
  if (word_list && SameFileName(backup, run.change_name))
    RefuseNames(run.temporary_target ? "Change file must not be the backup of the source"
                                     : "Change file must not be the backup of the target");
}

// Under its own backup's or temporary's name the new dictionary would take
// the old one's place as its backup, or the old one go as a leftover.
void RefuseOwnNameClash(const pc::FileReplacement& replacement) {
  if (!replacement.OwnNameClash().empty())
    RefuseNames("Target dictionary must not be named like its backup or a temporary");
}

// A stopped run's copy of the old dictionary put back before anything reads
// the dictionary, which may be part-written. A source or change file under
// the copy's name would be taken for the old dictionary: refused first.
void RestoreUnfinished(pc::FileReplacement& replacement) {
  const RunState& run = Run();
  if (replacement.PendingBackupName().empty()) return;
  const std::string pending = dictionary::CompleteName(replacement.PendingBackupName());
  if (SameFileName(pending, run.source_name)) RefuseNames("Source dictionary must not be a temporary file of the run");
  if (Mode() != 'C' && SameFileName(pending, run.change_name))
    RefuseNames("Change file must not be a temporary file of the run");
  const int code = replacement.RestoreUnfinished();
  if (code == 0) return;
  WriteAt(1, 6, "");
  // Only a plain file there is a copy a run made.
  if (code == EISDIR || code == EEXIST) EndWithMessage(IoErrorOnFile(code, pending), true, code);
  WriteLine("IO error " + Number(code) + " putting back " + dictionary::CompleteName(replacement.FileName()) +
            " from " + pending);
  WriteLine("Old dictionary is whole in " + pending);
  WaitForEnter(code);
  EndRun();
}

// The openings' messages stand where the names' are refused, not behind the form.
[[noreturn]] void EndWithOpeningError(int code, const std::string& name) { EndWithFileError(code, name); }

}  // namespace

void CheckNames() {
  RunState& run = Run();
  // The names' look-ups in one listing of each folder.
  const pc::ListingScope one_listing;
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
    // Emptied when the work files are created, before its words are read.
    if (IsWorkFile(run.source_name)) RefuseNames("Source dictionary must not be a work file of the run");
  }
  // The work files are removed at the end, and the sorted list while the
  // new dictionary still has to take its place.
  if (IsWorkFile(run.target_name)) RefuseNames("Target dictionary must not be a work file of the run");
  // A target that is not the source is refused here, before the source's
  // question; one that is, after the source's own refusals.
  if (!SameName(run.target_name, run.source_name)) {
    pc::FileReplacement planned;
    if (const int code = planned.Plan(run.target_name, "BAK"); code != 0) EndWithOpeningError(code, run.target_name);
    RefuseOwnNameClash(planned);
  }
}

void OpenFiles() {
  RunState& run = Run();
  LockRunFolders();
  // The file the new dictionary replaces: the source when the target names
  // it, else the target; either is kept as its backup when it is there.
  run.temporary_target = SameName(run.target_name, run.source_name);
  pc::FileReplacement& replacement = run.replacement;
  const std::string& replaced = run.temporary_target ? run.source_name : run.target_name;
  if (const int code = replacement.Plan(replaced, "BAK"); code != 0) EndWithOpeningError(code, replaced);
  RestoreUnfinished(replacement);
  if (Mode() != 'C') {
    const int code = run.change_file.Open(run.change_name);
    if (code != 0) EndWithOpeningError(code, run.change_name);
  }
  bool opened = false;
  int code = 0;
  if (run.source_is_main) {
    // Read through the descriptor that holds its lock.
    pc::File source;
    code = source.Open(run.source_name, pc::OpenMode::kRead);
    if (code == 0) {
      const bool replaced = SameName(run.target_name, run.source_name);
      LockDictionary(source, run.source_name, replaced ? pc::LockKind::kExclusive : pc::LockKind::kShared);
      RefuseDamagedSource(source);
      opened = run.main_reader.Open(std::move(source), run.source_name);
      code = run.main_reader.IoCode();
    }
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
      EndWithOpeningError(code, run.source_name);
    }
  }
  const bool target_there = replacement.TheWay() == pc::FileReplacement::Way::kRename ||
                            replacement.TheWay() == pc::FileReplacement::Way::kRewriteInPlace;
  if (!run.temporary_target && target_there) {
    // One that could not be replaced is refused now, not at the end.
    const int code = run.replaced_target.Open(run.target_name, pc::OpenMode::kReadWrite);
    if (code != 0) EndWithOpeningError(code, run.target_name);
    LockDictionary(run.replaced_target, run.target_name, pc::LockKind::kExclusive);
    run.replacing_target = true;
  }
  CheckFinishNames();
  RefuseOwnNameClash(replacement);
  ArmLeftoverRemoval();
  if (const int code = replacement.Begin(); code != 0)
    EndWithOpeningError(code, dictionary::CompleteName(replacement.NewFileName()));
  run.target_name = dictionary::CompleteName(replacement.NewFileName());
  if (!run.writer.Create(std::move(replacement.NewFile()))) {
    if (run.writer.WriteError()) EndWithWriteError(*run.writer.WriteError());
    EndWithOpeningError(run.writer.IoCode(), run.target_name);
  }
  run.input_word_count = 0;
  ResetChangeWords();
}

}  // namespace maintenance

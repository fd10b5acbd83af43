// The sort passes: each work file in turn sorted in memory and appended to
// the sorted word list.
#include <cstdio>

#include "maintenance/change_words.h"
#include "maintenance/record_reader.h"
#include "maintenance/run_state.h"
#include "maintenance/sort_engine.h"
#include "maintenance/work_files.h"

namespace maintenance {
namespace {

int current_pass = 0;

std::string WorkFileError(int code, int index) {
  return "** IO ERROR " + Number(code) + " ON WORK FILE #" + Number(index);
}

std::string PassLabel(int pass) {
  char label[24];
  std::snprintf(label, sizeof label, "Pass %2d", pass + 1);
  return label;
}

bool PassInput() {
  WorkFile& w = WorkFiles()[static_cast<std::size_t>(current_pass)];
  int code = w.file.Open(w.name, pc::OpenMode::kRead);
  if (code != 0) EndAtOnce(WorkFileError(code, current_pass), false);
  Write(PassLabel(current_pass) + " Reading ");
  RecordReader reader(w.file);
  for (;;) {
    if (reader.AtEnd()) {
      code = reader.Error();
      if (code != 0) EndAtOnce(WorkFileError(code, current_pass), false);
      Write(" Sorting ");
      code = w.file.Close();
      if (code == 0) code = pc::DeleteFile(w.name);
      if (code != 0) EndAtOnce(WorkFileError(code, current_pass), false);
      return true;
    }
    const std::uint8_t* record = reader.Next();
    if (reader.Error() != 0) EndAtOnce(WorkFileError(reader.Error(), current_pass), false);
    if (record == nullptr) continue;  // cut short: the end of the file
    if (!PutRecord(record)) return false;
  }
}

[[noreturn]] void SortFileError(int code) {
  EndAtOnce("** IO ERROR " + Number(code) + " ON SORT FILE ", false);
}

void PassOutput() {
  Write("Writing ");
  SortedList& list = TheSortedList();
  std::uint8_t record[256];
  while (GetRecord(record)) {
    const int code = list.writer->Append(record, std::size_t{record[0]} + 1);
    if (code != 0) SortFileError(code);
  }
  // The pass's records reach the file before it is called done, so that a
  // failure is the failure of this pass's writes, not of the closing.
  const int code = list.writer->Flush();
  if (code != 0) SortFileError(code);
  WriteLine(" Done");
}

}  // namespace

void SortWorkFiles() {
  CloseInput();
  SortedList& list = TheSortedList();
  const int code = list.file.CreateNew(kSortedListName);
  if (code != 0) EndAtOnce("** IO ERROR " + Number(code) + " ON SORT OUTPUT ", false);
  list.writer = std::make_unique<pc::BufferedWriter>(list.file);
  WriteAt(1, 7, "");
  for (int i = 0; i < WorkFilesInUse(); ++i) {
    current_pass = i;
    const std::uint8_t error = SortRecords(WorkFiles()[static_cast<std::size_t>(i)].record_count,
                                           kVariableRecords, PassInput, VariableRecordLess, PassOutput);
    if (error == kSortNoMemory) EndAtOnce("** SORT - INSUFFICIENT MEMORY", true);
    if (error == kSortTooMany) EndAtOnce("** SORT - TOO MANY ELEMENTS TO SORT", true);
  }
  const int close_code = list.writer->Close();
  list.writer.reset();
  if (close_code != 0) EndAtOnce("** IO ERROR " + Number(close_code) + " ON SORT OUTPUT ", false);
}

}  // namespace maintenance

#include "maintenance/merge.h"

#include <charconv>
#include <cstring>
#include <string_view>

#include "dictionary_change/dictionary_merge.h"
#include "maintenance/record_reader.h"
#include "maintenance/run_state.h"
#include "maintenance/work_files.h"

namespace maintenance {
namespace {

// The sorted word list as the merge takes it.
class ListRecords : public dictionary_change::SortedRecords {
 public:
  explicit ListRecords(pc::File& file) : reader_(file) {}
  const std::uint8_t* Next() override { return reader_.Next(); }
  std::span<const std::uint8_t> NextRun() override { return reader_.NextRun(); }
  int Error() const { return reader_.Error(); }

 private:
  RecordReader reader_;
};

void ShowProgress(bool new_line) {
  // Shown every 32 words: put together without a string.
  char text[48] = "Processed ";
  constexpr std::size_t kLead = sizeof "Processed " - 1;
  char* end = std::to_chars(text + kLead, text + sizeof text, Run().writer.WordCount()).ptr;
  std::memcpy(end, " words ", 7);
  WriteAt(1, MergeRow(), std::string_view(text, static_cast<std::size_t>(end + 7 - text)));
  if (new_line) WriteLine();
}

dictionary_change::MergeMode MergeModeOf(char mode) {
  if (mode == 'A') return dictionary_change::MergeMode::kAdd;
  if (mode == 'D') return dictionary_change::MergeMode::kDelete;
  return dictionary_change::MergeMode::kConvert;
}

}  // namespace

void MergeDictionaries() {
  RunState& run = Run();
  const char mode = Mode();
  pc::File list_file;
  int code = list_file.Open(kSortedListName, pc::OpenMode::kRead);
  if (code != 0) EndAtOnce("** IO ERROR " + Number(code) + " Trying to open sorted output ", false, code);
  ListRecords list(list_file);
  dictionary_change::DictionaryMerge merge(MergeModeOf(mode), &run.main_reader, list, run.writer);
  if (merge.Start()) {
    WriteAt(1, MergeRow(), "sort file appears to be empty");
    WaitForEnter();
  }
  // The progress line only grows: its row is cleared once, not every time.
  ClearRow(MergeRow());
  const bool merged = merge.Run([] { ShowProgress(false); });
  if (run.writer.WriteError()) EndWithWriteError(*run.writer.WriteError());
  if (!merged)
    EndWithMessage("Dictionary " + run.source_name + " is damaged: " +
                       (merge.OldWordDamaged() ? merge.OldWordDamage() : std::string("its words are out of order")) +
                       "; nothing has been renamed",
                   true);
  if (list.Error() != 0) {
    WriteLine();
    EndWithMessage(IoErrorOnFile(list.Error(), kSortedListName), true, list.Error());
  }
  // An old dictionary that could not be read to its end must not be replaced
  // by the part of it that was read.
  if (mode != 'C' && !run.no_old_dictionary && run.main_reader.IoCode() != 0) {
    WriteLine();
    EndWithMessage(IoErrorOnFile(run.main_reader.IoCode(), run.source_name), true, run.main_reader.IoCode());
  }
  if (!run.writer.Finish()) EndWithWriteError(*run.writer.WriteError());
  ShowProgress(true);
  for (const std::string& line : merge.Statistics().ReportLines()) WriteLine(line);
  code = list_file.Close();
  (void)code;  // a file that was only read
}

}  // namespace maintenance

// The distribution: every incoming word as a sort record in the work file
// of its bin range.
#include <array>
#include <charconv>
#include <cstring>

#include "maintenance/change_words.h"
#include "dictionary/aux_dict_reader.h"
#include "dictionary/word_coding.h"
#include "dictionary_change/sort_record.h"
#include "maintenance/run_state.h"
#include "maintenance/work_files.h"

namespace maintenance {
namespace {

std::string WorkFileError(int code, int index) {
  return "** IO ERROR " + Number(code) + " ON WORK FILE #" + Number(index);
}

// Records are gathered in a block per work file, which goes to the file's
// writer whole: no call per record.
constexpr std::size_t kStageBytes = std::size_t{32} * 1024;
// A record is moved into its block as a fixed 64 bytes.
constexpr std::size_t kFixedMove = 64;
struct Stage {
  std::uint8_t bytes[kStageBytes];
  std::size_t used = 0;
};
std::array<Stage, kWorkFileCount> stages;

void CreateWorkFiles() {
  for (int i = 0; i < WorkFilesInUse(); ++i) {
    WorkFile& w = WorkFiles()[static_cast<std::size_t>(i)];
    w.open = true;
    w.record_count = 0;
    w.name = WorkFileName(i);
    // Never through whatever someone else put under the name.
    const int code = w.file.CreateNew(w.name);
    if (code != 0) EndAtOnce(WorkFileError(code, i), false, code);
    // Smaller than any block passed on before the end, so that those go
    // straight to the file.
    w.writer = std::make_unique<pc::BufferedWriter>(w.file, kStageBytes - kFixedMove);
  }
}

void PassOn(int index) {
  Stage& stage = stages[static_cast<std::size_t>(index)];
  WorkFile& w = WorkFiles()[static_cast<std::size_t>(index)];
  const int code = w.writer->Append(stage.bytes, stage.used);
  stage.used = 0;
  if (code != 0) EndAtOnce(WorkFileError(code, index), true, code);
}

// Looked up once per run rather than per word.
bool ten_files = false;
WorkFile* work_files = nullptr;

void Distribute(std::string_view word) {
  // Made into a record, then moved into the block of the work file that the
  // bin chooses.
  std::uint8_t record[dictionary_change::kSortRecordBuffer];
  static_assert(3 + kMaxRecordCodedLength <= kFixedMove && sizeof record >= kFixedMove);
  const std::size_t size = dictionary_change::MakeSortRecord(word, record);
  const int bin = record[1] * 256 + record[2];
  const int index = ten_files ? bin / kBinsPerWorkFile : 0;
  Stage& stage = stages[static_cast<std::size_t>(index)];
  if (kStageBytes - stage.used < kFixedMove) PassOn(index);
  // Most records are short: a fixed 16 bytes, else a fixed 64.
  if (size <= 16) {
    std::memcpy(stage.bytes + stage.used, record, 16);
  } else {
    std::memcpy(stage.bytes + stage.used, record, kFixedMove);
  }
  stage.used += size;
  ++work_files[index].record_count;
}

// Shown every 64 words: put together without a string.
void ShowCount(std::uint32_t count) {
  char text[24];
  char* end = std::to_chars(text, text + sizeof text - 6, count).ptr;
  std::memcpy(end, " Words", 6);
  WriteAt(1, 7, std::string_view(text, static_cast<std::size_t>(end + 6 - text)));
}

}  // namespace

void DistributeWords() {
  RunState& run = Run();
  WriteAt(1, 6, "");
  if (Mode() == 'C' || ChangeFileSize() > static_cast<std::int64_t>(kTenFileThreshold)) {
    WriteLine("Creating 10 Work Files");
    run.layout = Layout::kTenFiles;
    SetWorkFilesInUse(kWorkFileCount);
  } else {
    WriteLine("Creating work file");
    run.layout = Layout::kOneFile;
    SetWorkFilesInUse(1);
  }
  CreateWorkFiles();
  for (Stage& stage : stages) stage.used = 0;
  ten_files = WorkFilesInUse() == kWorkFileCount;
  work_files = WorkFiles().data();
  std::uint32_t count = 0;
  std::string_view word;
  while (NextIncomingWord(word)) {
    if (word == dictionary::kEndMarker) continue;
    if (count % 64 == 0) ShowCount(count);
    ++count;
    Distribute(word);
  }
  // The auxiliary dictionary's reader ends at a read error as at its end: a
  // dictionary of the words before it would pass for the whole one.
  if (Mode() == 'C' && run.aux_reader.IoCode() != 0) {
    WriteLine();
    EndWithMessage(IoErrorOnFile(run.aux_reader.IoCode(), run.source_name), true);
  }
  // What the buffers still hold belongs to the appends: a failure to write it
  // is a record that could not be appended, not a failed close.
  for (int i = 0; i < WorkFilesInUse(); ++i) {
    PassOn(i);
    const int code = WorkFiles()[static_cast<std::size_t>(i)].writer->Flush();
    if (code != 0) EndAtOnce(WorkFileError(code, i), true, code);
  }
  for (int i = 0; i < WorkFilesInUse(); ++i) {
    WorkFile& w = WorkFiles()[static_cast<std::size_t>(i)];
    w.open = false;
    const int code = w.writer->Close();
    w.writer.reset();
    if (code != 0) EndAtOnce(WorkFileError(code, i), false, code);
  }
}

}  // namespace maintenance

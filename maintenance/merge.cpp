#include "maintenance/merge.h"

#include <charconv>
#include <cstring>
#include <string_view>

#include "dictionary/aux_dict_reader.h"
#include "dictionary/word_coding.h"
#include "maintenance/bin_statistics.h"
#include "maintenance/record_reader.h"
#include "maintenance/run_state.h"
#include "maintenance/work_files.h"

namespace maintenance {
namespace {

constexpr int kUsedUp = 9999;

// A stream's current word, kept in place: no allocation or string work per word.
struct Stream {
  char bytes[256] = {};
  std::size_t length = 0;
  int bin = 0;
  std::string_view Word() const { return {bytes, length}; }
  void SetWord(std::string_view word) {
    length = word.size() < sizeof bytes ? word.size() : sizeof bytes;
    std::memcpy(bytes, word.data(), length);
  }
};

pc::File list_file;
std::unique_ptr<RecordReader> list;
Stream change;
Stream old;
BinStatistics stats;

// Repeated records of the list are taken once: the next one that differs
// from the current one becomes the change word.
void NextChangeWord() {
  for (;;) {
    if (change.bin == kUsedUp) return;
    const std::uint8_t* record = list->Next();
    // A record cut short (or damaged) ends the list.
    if (record == nullptr || record[0] < 2) {
      change.SetWord(dictionary::kEndMarker);
      change.bin = kUsedUp;
      return;
    }
    const int bin = record[1] * 256 + record[2];
    const std::string_view word(reinterpret_cast<const char*>(record + 3), record[0] - 2u);
    if (word == change.Word()) continue;
    change.bin = bin;
    change.SetWord(word);
    return;
  }
}

void NextOldWord() {
  RunState& run = Run();
  if (Mode() == 'C') {
    old.SetWord(dictionary::kEndMarker);
    old.bin = kUsedUp;
    return;
  }
  for (;;) {
    if (!run.main_reader.NextWord()) {
      old.bin = kUsedUp;
      return;
    }
    // A coded form that decodes to nothing is no word.
    if (run.main_reader.CurrentWord().empty()) continue;
    old.SetWord(run.main_reader.CodedForm());
    old.bin = dictionary::WordBin(run.main_reader.CurrentWord());
    return;
  }
}

void Add(int bin, std::string_view word) {
  const dictionary::AddResult result = Run().writer.AddWord(bin, word);
  if (result == dictionary::AddResult::kOutOfOrder)
    EndWithMessage("Dictionary " + Run().source_name +
                       " is damaged: its words are out of order; nothing has been renamed",
                   true);
}

void ShowProgress(bool new_line) {
  // Shown every 32 words: put together without a string.
  char text[48] = "Processed ";
  constexpr std::size_t kLead = sizeof "Processed " - 1;
  char* end = std::to_chars(text + kLead, text + sizeof text, Run().writer.WordCount()).ptr;
  std::memcpy(end, " words ", 7);
  WriteAt(1, MergeRow(), std::string_view(text, static_cast<std::size_t>(end + 7 - text)));
  if (new_line) WriteLine();
}

}  // namespace

void MergeDictionaries() {
  RunState& run = Run();
  const char mode = Mode();
  int code = list_file.Open(kSortedListName, pc::OpenMode::kRead);
  if (code != 0) EndAtOnce("** IO ERROR " + Number(code) + " Trying to open sorted output ", false);
  list = std::make_unique<RecordReader>(list_file);
  stats = BinStatistics{};
  change = Stream{};
  old = Stream{};
  NextChangeWord();
  NextOldWord();
  if (change.bin == kUsedUp) {
    WriteAt(1, MergeRow(), "sort file appears to be empty");
    WaitForEnter();
  }
  // The progress line only grows: its row is cleared once, not every time.
  ClearRow(MergeRow());
  while (change.bin != kUsedUp || old.bin != kUsedUp) {
    if (old.bin < change.bin) {
      stats.Count(old.bin);
      Add(old.bin, old.Word());
      NextOldWord();
    } else if (old.bin == change.bin) {
      if (old.Word() < change.Word()) {
        Add(old.bin, old.Word());
        stats.Count(old.bin);
        NextOldWord();
      } else if (old.Word() == change.Word()) {
        if (mode == 'A') {
          Add(old.bin, old.Word());
          stats.Count(old.bin);
        }
        NextOldWord();
        NextChangeWord();
      } else {
        if (mode == 'A') {
          stats.Count(change.bin);
          Add(change.bin, change.Word());
        }
        NextChangeWord();
      }
    } else {
      if (mode != 'D') {
        stats.Count(change.bin);
        Add(change.bin, change.Word());
      }
      NextChangeWord();
    }
    if (stats.progress % 32 == 0) ShowProgress(false);
  }
  if (list->Error() != 0) {
    WriteLine();
    EndWithMessage(IoErrorOnFile(list->Error(), kSortedListName), true);
  }
  // An old dictionary that could not be read to its end must not be replaced
  // by the part of it that was read.
  if (mode != 'C' && !run.no_old_dictionary && run.main_reader.IoCode() != 0) {
    WriteLine();
    EndWithMessage(IoErrorOnFile(run.main_reader.IoCode(), run.source_name), true);
  }
  run.writer.Finish();
  ShowProgress(true);
  for (const std::string& line : stats.ReportLines()) WriteLine(line);
  list.reset();
  code = list_file.Close();
  (void)code;  // a file that was only read
}

}  // namespace maintenance

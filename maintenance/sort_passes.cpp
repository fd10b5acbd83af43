// The sort passes: each work file in turn sorted in memory and appended to
// the sorted word list.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "dictionary/word_coding.h"

#include "maintenance/change_words.h"
#include "maintenance/run_state.h"
#include "maintenance/sort_engine.h"
#include "maintenance/work_files.h"

namespace maintenance {
namespace {

int current_pass = 0;

std::string WorkFileError(int code, int index) {
  return "** IO ERROR " + Number(code) + " ON WORK FILE #" + Number(index);
}

// The first letters of the words a work file takes: "a, d or e"; in the
// one-file layout, all of them.
std::string FirstLettersOf(int index) {
  if (WorkFilesInUse() == 1) return "any letter";
  const int first_group = index * kBinsPerWorkFile / 256;
  const int last_group = (std::min(index * kBinsPerWorkFile + kBinsPerWorkFile, dictionary::kBinCount) - 1) / 256;
  std::vector<std::string> letters;
  for (char c = 'a'; c <= 'z'; ++c) {
    const int group = dictionary::WordBin(std::string_view(&c, 1)) / 256;
    if (group >= first_group && group <= last_group) letters.emplace_back(1, c);
  }
  // The last group also takes every first character that is no letter.
  if (last_group == dictionary::kBinCount / 256 - 1) letters.emplace_back("another character");
  std::string text;
  for (std::size_t i = 0; i < letters.size(); ++i)
    text += (i == 0 ? "" : i + 1 == letters.size() ? " or " : ", ") + letters[i];
  return text;
}

// What a user can do about a range too large for one work file: which
// words the file takes and its limit, and the ways forward, in rows broken
// between words.
std::string TooManyWays(int index) {
  const std::string text = "work file #" + Number(index) + " (words beginning with " + FirstLettersOf(index) +
                           ") is over its limit of 65,535 words: split the list, or use qvdict add, which takes "
                           "lists of any size";
  constexpr std::size_t kRow = 76;  // within the form's frame
  std::string rows;
  std::size_t at = 0;
  while (text.size() - at > kRow) {
    const std::size_t cut = text.rfind(' ', at + kRow);
    rows += text.substr(at, cut - at) + "\r\n";
    at = cut + 1;
  }
  return rows + text.substr(at);
}

std::string PassLabel(int pass) {
  char label[24];
  std::snprintf(label, sizeof label, "Pass %2d", pass + 1);
  return label;
}

// Blocks of a work file read at once into the sort's memory, where its
// records stay until they are written: no record is copied on its way in.
constexpr std::size_t kPassBlock = std::size_t{64} * 1024;

bool PassInput() {
  WorkFile& w = WorkFiles()[static_cast<std::size_t>(current_pass)];
  int code = w.file.Open(w.name, pc::OpenMode::kRead);
  if (code != 0) EndAtOnce(WorkFileError(code, current_pass), false, code);
  Write(PassLabel(current_pass) + " Reading ");
  const std::int64_t size = w.file.Size();  // blocks no larger than the file; -1: unknown
  std::int64_t taken = 0;
  // A record that a block cuts goes to the front of the next one.
  std::uint8_t cut[256];
  std::size_t cut_bytes = 0;
  for (bool at_end = false; !at_end;) {
    std::size_t want = kPassBlock - cut_bytes;
    if (size >= 0) want = static_cast<std::size_t>(std::min<std::int64_t>(static_cast<std::int64_t>(want), size - taken));
    if (want == 0) break;
    std::uint8_t* block = SortMemory(cut_bytes + want);
    if (block == nullptr) return false;
    std::memcpy(block, cut, cut_bytes);
    const std::size_t got = w.file.Read(block + cut_bytes, want);
    if (w.file.Error() != 0) EndAtOnce(WorkFileError(w.file.Error(), current_pass), false, w.file.Error());
    at_end = got < want;
    taken += static_cast<std::int64_t>(got);
    const std::size_t filled = cut_bytes + got;
    const std::size_t at = PutRecordsInPlace(block, filled);
    if (at < filled && filled - at > block[at]) return false;  // beyond the capacity
    cut_bytes = filled - at;  // at the end of the file: a record cut short, which is none
    std::memcpy(cut, block + at, cut_bytes);
  }
  Write(" Sorting ");
  code = w.file.Close();
  if (code == 0) code = pc::DeleteFile(w.name);
  if (code != 0) EndAtOnce(WorkFileError(code, current_pass), false, code);
  return true;
}

[[noreturn]] void SortFileError(int code) {
  EndAtOnce("** IO ERROR " + Number(code) + " ON SORT FILE ", false, code);
}

void PassOutput() {
  Write("Writing ");
  SortedList& list = TheSortedList();
  // Gathered into blocks that go to the writer whole.
  constexpr std::size_t kGather = std::size_t{64} * 1024;
  static std::uint8_t gathered[kGather + kSortMemorySpare];
  while (const std::size_t used = TakeRecords(gathered, kGather)) {
    const int code = list.writer->Append(gathered, used);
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
  if (code != 0) EndAtOnce("** IO ERROR " + Number(code) + " ON SORT OUTPUT ", false, code);
  list.writer = std::make_unique<pc::BufferedWriter>(list.file);
  WriteAt(1, 7, "");
  for (int i = 0; i < WorkFilesInUse(); ++i) {
    current_pass = i;
    const std::uint8_t error = SortRecords(WorkFiles()[static_cast<std::size_t>(i)].record_count,
                                           kVariableRecords, PassInput, VariableRecordLess, PassOutput);
    if (error == kSortNoMemory) EndAtOnce("** SORT - INSUFFICIENT MEMORY", true);
    if (error == kSortTooMany)
      EndAtOnce("** SORT - TOO MANY ELEMENTS TO SORT\r\n" + TooManyWays(i), true);
  }
  const int close_code = list.writer->Close();
  list.writer.reset();
  if (close_code != 0) EndAtOnce("** IO ERROR " + Number(close_code) + " ON SORT OUTPUT ", false, close_code);
}

}  // namespace maintenance

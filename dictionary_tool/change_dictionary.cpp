// qvdict add, delete and convert: the words of word lists (or of an
// auxiliary dictionary) sorted in memory and merged with the old dictionary
// into a new one beside it, which then takes its place; the old one is kept
// as the backup. The new file is the one qvlex writes for the same words.
#include <algorithm>
#include <cerrno>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "dictionary/aux_dict_reader.h"
#include "dictionary/main_dict_reader.h"
#include "dictionary/main_dict_writer.h"
#include "dictionary/write_error_report.h"
#include "dictionary_change/change_word_reader.h"
#include "dictionary_change/dictionary_merge.h"
#include "dictionary_change/memory_lines.h"
#include "dictionary_tool/commands.h"
#include "dictionary_tool/dictionary_load.h"
#include "dictionary_tool/plain_paths.h"
#include "dictionary_tool/progress_line.h"
#include "dictionary_tool/tool_io.h"
#include "dictionary_tool/word_collection.h"
#include "pc/file_replacement.h"
#include "pc/files.h"

namespace dictionary_tool {
namespace {

using dictionary_change::MergeMode;

void WriteFailure(int io_code, const std::string& file_name) { FailOnFile(file_name, io_code == 0 ? EIO : io_code); }

// The words of the dictionary, or nothing when it is not there; one that is
// there must be a sound main dictionary the run may replace, or the run ends
// before anything is written.
std::optional<std::uint64_t> ExistingWords(const std::string& dict) {
  pc::File probe;
  int code = probe.Open(dict, pc::OpenMode::kRead);
  if (code == ENOENT) return std::nullopt;
  if (code != 0) FailOnFile(dict, code);
  probe.Close();
  std::uint64_t words = 0;
  (void)LoadDictionary(dict, true, [&words](int, std::string_view, std::string_view) { ++words; });
  code = probe.Open(dict, pc::OpenMode::kReadWrite);
  if (code != 0) FailOnFile(dict, code);
  probe.Close();
  return words;
}

struct Written {
  std::uint64_t words = 0;
  std::uint64_t old_words = 0;
  std::string backup;  // empty: none was kept
};

// Where a replacement that failed at its step leaves both versions.
std::string FailedReplacement(const pc::FileReplacement& r, int code) {
  const std::string reason = Reason(code);
  switch (r.FailedStep()) {
    case pc::FileReplacement::Step::kBackup:
      return "cannot keep " + r.FileName() + " as " + r.BackupName() + ": " + reason + "; the old dictionary is " +
             r.FileName() + ", the new one " + r.NewFileName();
    case pc::FileReplacement::Step::kReplace:
      return "cannot put " + r.NewFileName() + " in the place of " + r.FileName() + ": " + reason +
             "; the old dictionary is " + (r.KeepsBackup() ? r.BackupName() : r.FileName()) + ", the new one " +
             r.NewFileName();
    case pc::FileReplacement::Step::kSyncFolder:
      return "cannot sync the folder of " + r.FileName() + ": " + reason + "; the new dictionary is " + r.FileName() +
             (r.KeepsBackup() ? ", the old one " + r.BackupName() : "");
    default:
      return r.NewFileName() + ": " + reason;  // nothing has changed
  }
}

// The merge into a new file beside the dictionary, and the replacement:
// the old one is kept as the backup, and at every end the run's temporaries
// (and an earlier run's) are gone.
Written WriteDictionary(MergeMode mode, const std::string& dict, bool exists, WordCollection& words,
                        const std::vector<std::string>& inputs) {
  ProgressLine progress;
  dictionary::SetWriteErrorReport(WriteFailure);
  pc::FileReplacement replacement;
  replacement.Plan(dict, "BAK");
  // The replacement removes what stands under its temporary names and
  // replaces the backup: a user's list there would be lost.
  for (const std::string& input : inputs) {
    if (input == "-") continue;
    for (const std::string& name : replacement.Temporaries())
      if (pc::SameFile(input, name)) Fail(input + ": the name of a temporary file of " + dict + "; rename it first");
    if (replacement.KeepsBackup() && pc::SameFile(input, replacement.BackupName()))
      Fail(input + ": the name of the backup of " + dict + "; rename it first");
  }
  SetFailureCleanup([&replacement] { replacement.RemoveLeftovers(false); });
  dictionary::MainDictReader old;
  if (exists && mode != MergeMode::kConvert && !old.Open(dict)) FailOnFile(dict, old.IoCode() == 0 ? ENOMEM : old.IoCode());
  if (const int code = replacement.Begin(); code != 0) FailOnFile(replacement.NewFileName(), code);
  dictionary::MainDictWriter writer;
  if (!writer.Create(std::move(replacement.NewFile())))
    FailOnFile(replacement.NewFileName(), writer.IoCode() == 0 ? ENOMEM : writer.IoCode());
  dictionary_change::DictionaryMerge merge(mode, exists ? &old : nullptr, words, writer);
  merge.Start();
  if (!merge.Run([&] { progress.Show("merged", writer.WordCount()); }))
    Fail(dict + ": damaged: its words are out of order");
  if (old.IoCode() != 0) FailOnFile(dict, old.IoCode());
  writer.Finish();
  writer.Close();
  Written w;
  w.words = writer.WordCount();
  w.old_words = old.WordCount();
  (void)old.Close();
  progress.Clear();
  if (const int code = replacement.Commit(); code != 0) {
    // Past the sync, the message says where the new version stands: it stays.
    const bool keep = replacement.FailedStep() == pc::FileReplacement::Step::kBackup ||
                      replacement.FailedStep() == pc::FileReplacement::Step::kReplace;
    SetFailureCleanup([&replacement, keep] { replacement.RemoveLeftovers(keep); });
    Fail(FailedReplacement(replacement, code));
  }
  SetFailureCleanup(nullptr);
  replacement.RemoveLeftovers(false);
  if (replacement.KeepsBackup()) w.backup = replacement.BackupName();
  return w;
}

std::string Shown(const std::string& name) { return name == "-" ? "standard input" : name; }

struct ListCounts {
  std::uint64_t words = 0, skipped = 0;
};

// The words of the lines of `bytes` (all of them: the text is cut at its
// end-of-text byte before) into `part`.
void ReadLines(dictionary_change::ChangeWordReader& reader, WordCollection::Part& part, ProgressLine* progress) {
  if (PlainPaths()) reader.UsePlainPath();
  while (reader.Next() == dictionary_change::ChangeWordReader::Status::kWord) {
    // A word that is the end marker's one byte is no word for qvlex either.
    if (reader.Word() != dictionary::kEndMarker) part.Add(reader.Word());
    if (progress != nullptr) progress->Show("read", reader.WordCount());
  }
}

// From this size on a list is read in shares side by side.
constexpr std::size_t kThreadedListBytes = std::size_t{1} << 19;

ListCounts ReadList(std::string_view bytes, EncodingChoice from, WordCollection& words, ProgressLine& progress) {
  using dictionary_change::ChangeWordReader;
  const unsigned threads = WorkerThreads(bytes.size(), kThreadedListBytes);
  if (threads == 1) {
    WordCollection::Part& part = words.NewPart();
    part.Reserve(bytes.size());
    dictionary_change::MemoryLines lines(bytes);
    // The bytes are judged only when a line holds more than ASCII.
    ChangeWordReader reader = from ? ChangeWordReader(lines, *from)
                                   : ChangeWordReader(lines, [bytes](dictionary_change::Encoding& e) {
                                       e = dictionary_change::DetectEncoding(bytes);
                                       return 0;
                                     });
    ReadLines(reader, part, &progress);
    return {reader.WordCount(), reader.SkippedCount()};
  }
  // Judged at once over the same bytes: where no line has more than ASCII in
  // the characters that count, every encoding gives the same words.
  dictionary_change::Encoding encoding = dictionary_change::Encoding::kCodePage865;
  if (from) {
    encoding = *from;
  } else if (std::any_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; })) {
    encoding = dictionary_change::DetectEncoding(bytes);
  }
  // The lines go no further than an end-of-text byte; shares are cut after
  // a line feed, so that every share starts at a line of its own.
  bytes = bytes.substr(0, std::min(bytes.size(), bytes.find('\x1A')));
  std::vector<std::string_view> shares;
  std::size_t at = 0;
  for (unsigned t = 1; t < threads && at < bytes.size(); ++t) {
    const std::size_t goal = std::max(at, bytes.size() * t / threads);
    const std::size_t lf = bytes.find('\n', goal);
    const std::size_t cut = lf == std::string_view::npos ? bytes.size() : lf + 1;
    shares.push_back(bytes.substr(at, cut - at));
    at = cut;
  }
  shares.push_back(bytes.substr(at));
  // Each share's reading state on cache lines of its own: the threads write
  // to it at every line.
  struct alignas(64) Share {
    Share(std::string_view bytes, dictionary_change::Encoding encoding) : lines(bytes), reader(lines, encoding) {}
    dictionary_change::MemoryLines lines;
    ChangeWordReader reader;
    WordCollection::Part* part = nullptr;
  };
  std::vector<std::unique_ptr<Share>> states;
  for (std::size_t i = 0; i < shares.size(); ++i) {
    states.push_back(std::make_unique<Share>(shares[i], encoding));
    if (i > 0) states.back()->reader.StartInsideText();
    states.back()->part = &words.NewPart();
    states.back()->part->Reserve(shares[i].size());
  }
  SideBySide(states.size(), [&states](std::size_t i) { ReadLines(states[i]->reader, *states[i]->part, nullptr); });
  // A share that starts with the word the one before ended with: one line
  // repeating the line before, taken once. (The repeat stands in the list of
  // words too, where the merge takes it once.)
  ListCounts counts;
  std::optional<ChangeWordReader::Edge> last;
  for (const std::unique_ptr<Share>& share : states) {
    const ChangeWordReader& r = share->reader;
    counts.words += r.WordCount();
    counts.skipped += r.SkippedCount();
    const std::optional<ChangeWordReader::Edge>& first = r.FirstWord();
    if (!first) continue;
    if (last && last->word == first->word && last->skipped == first->skipped) {
      --counts.words;
      if (first->skipped) --counts.skipped;
    }
    last = r.LastWord();
  }
  return counts;
}

}  // namespace

int ChangeDictionary(MergeMode mode, const std::string& given, const std::vector<std::string>& lists,
                     EncodingChoice from) {
  const std::string dict = pc::ResolveOnDisk(given);  // names as they are spelt on disk
  const bool exists = ExistingWords(dict).has_value();
  WordCollection words;
  std::string report;
  std::uint64_t skipped = 0;
  {
    ProgressLine progress;
    std::string bytes;
    for (const std::string& list : lists) {
      if (const int code = ReadWholeFile(list, bytes); code != 0) FailOnFile(Shown(list), code);
      const ListCounts counts = ReadList(bytes, from, words, progress);
      report += "Input file " + Shown(list) + " contained " + std::to_string(counts.words) + " words\n";
      skipped += counts.skipped;
    }
    bytes = std::string();  // the words are in the collection now
    progress.Show("sorting", words.Size());
    words.Sort();
  }
  const Written w = WriteDictionary(mode, dict, exists, words, lists);
  std::string out;
  if (!exists) out += "Dictionary " + dict + " created\n";
  out += "Dictionary " + dict + " written with " + std::to_string(w.words) + " words\n";
  if (!w.backup.empty())
    out += "Old dictionary saved as " + w.backup + " contains " + std::to_string(w.old_words) + " words\n";
  out += report;
  const auto difference = static_cast<std::int64_t>(mode == MergeMode::kAdd ? w.words - w.old_words : w.old_words - w.words);
  out += std::to_string(difference) + (mode == MergeMode::kAdd ? " words added\n" : " words deleted\n");
  if (skipped > 0) out += std::to_string(skipped) + " words skipped: characters outside code page 865\n";
  Out(out);
  FinishOutput();
  return 0;
}

int ConvertDictionary(const std::string& aux, const std::string& given) {
  const std::string dict = pc::ResolveOnDisk(given);
  dictionary::AuxDictReader reader;
  if (!reader.Open(aux)) FailOnFile(aux, reader.IoCode());
  if (pc::SameFile(aux, dict)) Fail(dict + ": the auxiliary dictionary and the main dictionary are one file");
  const std::optional<std::uint64_t> replaced = ExistingWords(dict);
  const bool exists = replaced.has_value();
  WordCollection words;
  // As a conversion distributes them: each word as it stands, the end
  // marker passed over; a word that comes with the end is still taken.
  while (!reader.AtEnd()) {
    const std::string_view word = reader.NextWord();
    if (word != dictionary::kEndMarker) words.Add(word);
  }
  const std::uint64_t aux_words = reader.WordCount();
  (void)reader.Close();
  words.Sort();
  const Written w = WriteDictionary(MergeMode::kConvert, dict, exists, words, {aux});
  std::string out = exists ? "" : "Dictionary " + dict + " created\n";
  out += "Dictionary " + dict + " written with " + std::to_string(w.words) + " words\n";
  out += "Auxiliary dictionary " + aux + " contains " + std::to_string(aux_words) + " words\n";
  if (!w.backup.empty())
    out += "Replaced dictionary kept as " + w.backup + " contains " + std::to_string(replaced.value_or(0)) + " words\n";
  Out(out);
  FinishOutput();
  return 0;
}

}  // namespace dictionary_tool

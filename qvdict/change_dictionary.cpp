// qvdict add, delete and convert: the words of word lists (or of an
// auxiliary dictionary) sorted in memory and merged with the old dictionary
// into a new one beside it, which then takes its place; the old one is kept
// as the backup. The new file is the one qvlex writes for the same words.
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <functional>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "dictionary/aux_dict_check.h"
#include "dictionary/aux_dict_reader.h"
#include "dictionary/main_dict_decoder.h"
#include "dictionary/main_dict_format.h"
#include "dictionary/main_dict_reader.h"
#include "dictionary/main_dict_writer.h"
#include "dictionary/word_coding.h"
#include "dictionary_change/change_word_reader.h"
#include "dictionary_change/dictionary_merge.h"
#include "dictionary_change/memory_lines.h"
#include "qvdict/chain_merge.h"
#include "spelling/code_page_text.h"
#include "qvdict/commands.h"
#include "qvdict/new_dictionary.h"
#include "spelling/dictionary_load.h"
#include "spelling/personal_list.h"
#include "spelling/plain_paths.h"
#include "qvdict/progress_line.h"
#include "qvdict/run_locks.h"
#include "qvdict/skipped_words.h"
#include "qvdict/tool_io.h"
#include "qvdict/word_collection.h"
#include "pc/file_replacement.h"
#include "pc/replacement_standing.h"
#include "pc/folder_lock.h"
#include "pc/files.h"
#include "pc/kept_listing.h"

namespace dictionary_tool {
namespace {

using dictionary_change::MergeMode;

// "1 word", "2 words".
std::string Words(std::uint64_t n) { return std::to_string(n) + (n == 1 ? " word" : " words"); }

// The dictionary, or nothing when it is not there; one that is there must
// be a main dictionary the run may replace, or the run ends before anything
// is written. It is read through `locked`, which holds the run's lock on
// the file from then on. With whole_check every chain is checked at once
// too, and `words` counts its words; without, the merge checks them on its
// way.
std::unique_ptr<LoadedDictionary> ExistingDictionary(const std::string& dict, pc::File& locked, bool whole_check,
                                                     std::uint64_t* words = nullptr) {
  int code = locked.Open(dict, pc::OpenMode::kRead);
  if (code == ENOENT) return nullptr;
  if (code != 0) FailOnFile(dict, code);
  LockForChange(locked, dict);
  auto loaded = std::make_unique<LoadedDictionary>();
  FailOnError(loaded->Load(locked, dict));
  if (whole_check) {
    std::uint64_t n = 0;
    FailOnError(loaded->Walk([&n](int, std::string_view, std::string_view) { ++n; }));
    if (words != nullptr) *words = n;
  }
  pc::File probe;
  code = probe.Open(dict, pc::OpenMode::kReadWrite);
  if (code != 0) FailOnFile(dict, code);
  probe.Close();
  return loaded;
}

std::optional<std::uint64_t> ExistingWords(const std::string& dict, pc::File& locked) {
  std::uint64_t words = 0;
  if (!ExistingDictionary(dict, locked, true, &words)) return std::nullopt;
  return words;
}

// Under its own backup's or temporary's name the old dictionary would be
// replaced by the new one as its backup, or removed as a leftover.
void RefuseOwnNames(const std::string& dict) {
  pc::FileReplacement planned;
  if (const int code = planned.Plan(dict, "BAK"); code != 0) FailOnFile(dict, code);
  const std::string clash = planned.OwnNameClash();
  if (clash.empty()) return;
  const bool backup = planned.BackupName() == clash;
  Fail(dict + ": the name of " + (backup ? "the backup" : "a temporary file") +
       " a run over it would make; rename it first");
}

// A dictionary to be made in a folder that is not there: told by the name
// the user gave and the folder, not by the temporary file that could not be
// made.
void RefuseMissingFolder(const std::string& given, const std::string& dict) {
  const std::string folder = pc::FolderOfFile(dict);
  pc::FileFacts facts;
  if (const int code = pc::FactsOf(folder, facts); code != 0) FailOnFile(folder, code);
  if (!facts.exists) Fail(given + ": no folder " + folder);
  if (facts.regular) Fail(given + ": " + folder + " is a file, not a folder");
}

// A stopped run's copy of the old dictionary put back before the dictionary
// is read: the dictionary itself may be part-written. A list under the
// copy's name would be taken for the old dictionary: refused first.
void RestoreUnfinished(const std::string& dict, const std::vector<std::string>& inputs) {
  pc::FileReplacement r;
  if (const int code = r.Plan(dict, "BAK"); code != 0) FailOnFile(dict, code);
  const std::string& pending = r.PendingBackupName();
  for (const std::string& input : inputs) {
    if (input == "-") continue;
    bool same = false;
    std::string failed;
    if (const int code = pc::SameFile(input, pending, same, &failed); code != 0) FailOnFile(failed, code);
    if (same) Fail(input + ": the name of a temporary file of " + dict + "; rename it first");
  }
  if (const int code = r.RestoreUnfinished(); code != 0) {
    // Only a plain file there is a copy a run made.
    if (code == EISDIR || code == EEXIST) FailOnFile(pending, code);
    Fail("cannot put back " + r.FileName() + " from " + pending + ", which a stopped run left: " + Reason(code) +
         "; the old dictionary is whole in " + pending);
  }
  if (r.Restored()) Note(r.FileName() + ": put back from " + pending + ", which a stopped run left");
}

struct Written {
  std::uint64_t words = 0;
  std::uint64_t old_words = 0;
  std::string backup;  // empty: none was kept
};

// Where a replacement that failed at its step leaves both versions.
std::string FailedReplacement(const pc::FileReplacement& r, int code) {
  using Place = pc::ReplacementStanding::Place;
  const pc::ReplacementStanding standing = pc::StandingAfter(r);
  const std::string& file = r.FileName();
  const std::string& fresh = r.NewFileName();
  std::string told;
  switch (standing.failed) {
    case pc::ReplacementStanding::Failed::kWrite:
      return fresh + ": " + Reason(code);  // nothing has changed
    case pc::ReplacementStanding::Failed::kKeepBackup:
      told = "cannot keep " + file + " as " + r.BackupName();
      break;
    case pc::ReplacementStanding::Failed::kWriteIn:
      told = "cannot write " + fresh + " into " + file;
      break;
    case pc::ReplacementStanding::Failed::kRename:
      told = "cannot put " + fresh + " in the place of " + file;
      break;
    case pc::ReplacementStanding::Failed::kSyncFolder:
      told = "cannot sync the folder of " + file;
      break;
  }
  told += ": " + Reason(code) + "; ";
  if (standing.new_version == Place::kFile)
    return told + "the new dictionary is " + file +
           (standing.old_version == Place::kBackup ? ", the old one " + r.BackupName() : "");
  if (standing.old_version == Place::kFile) return told + "the old dictionary is " + file + ", the new one " + fresh;
  return told + (standing.file_damaged ? file + " is damaged: " : "") + "the old dictionary is whole in " +
         r.PendingBackupName() + ", the new one in " + fresh + "; the next change of " + file +
         " puts the old one back";
}

// The merge into a new file beside the dictionary, and the replacement:
// the old one is kept as the backup, and at every end the run's temporaries
// (and an earlier run's) are gone.
// With `loaded` (the old dictionary in memory, not yet checked) the merge
// goes chain by chain in one pass, the lock held by `locked` to the end;
// else through the old dictionary's reader.
Written WriteDictionary(MergeMode mode, const std::string& dict, pc::File& locked, WordCollection& words,
                        const std::vector<std::string>& inputs, WorkerThreads& workers,
                        const LoadedDictionary* loaded = nullptr) {
  const bool exists = locked.IsOpen();
  ProgressLine progress;
  pc::FileReplacement replacement;
  if (const int code = replacement.Plan(dict, "BAK"); code != 0) FailOnFile(dict, code);
  // The replacement removes what stands under its temporary names and
  // replaces the backup: a user's list there would be lost.
  const auto same_file = [](const std::string& input, const std::string& name) {
    bool same = false;
    std::string failed;
    if (const int code = pc::SameFile(input, name, same, &failed); code != 0) FailOnFile(failed, code);
    return same;
  };
  for (const std::string& input : inputs) {
    if (input == "-") continue;
    for (const std::string& name : replacement.Temporaries())
      if (same_file(input, name)) Fail(input + ": the name of a temporary file of " + dict + "; rename it first");
    if (replacement.KeepsBackup() && same_file(input, replacement.BackupName()))
      Fail(input + ": the name of the backup of " + dict + "; rename it first");
  }
  SetFailureCleanup([&replacement] { replacement.RemoveLeftovers(false); });
  // Memory that runs out is told while the cleanup's replacement still
  // stands: the new file goes, the old one stays.
  try {
    dictionary::MainDictReader old;
    // The old words come through the descriptor that holds the lock, which
    // goes to the reader and stays open to the end.
    if (exists && mode != MergeMode::kConvert && loaded == nullptr && !old.Open(std::move(locked), dict))
      FailOnFile(dict, old.IoCode() == 0 ? ENOMEM : old.IoCode());
    if (const int code = replacement.Begin(); code != 0) FailOnFile(replacement.NewFileName(), code);
    dictionary::MainDictWriter writer;
    // Its errors name the file as it is spelt here; the writer's own name is
    // in capitals, as qvlex shows names.
    if (!writer.Create(std::move(replacement.NewFile()), replacement.NewFileName())) {
      FailOnError(writer.WriteError());
      FailOnFile(replacement.NewFileName(), writer.IoCode() == 0 ? ENOMEM : writer.IoCode());
    }
    Written w;
    if (loaded != nullptr) {
      const auto show = [&] { progress.Show("merged", writer.WordCount()); };
      w.old_words = MergeChains(mode, *loaded, words, writer, show, workers).old_words;
    } else {
      dictionary_change::DictionaryMerge merge(mode, exists ? &old : nullptr, words, writer);
      merge.Start();
      const bool merged = merge.Run([&] { progress.Show("merged", writer.WordCount()); });
      FailOnError(writer.WriteError());
      if (!merged)
        Fail(dict + ": damaged: " + (merge.OldWordDamaged() ? merge.OldWordDamage() : "its words are out of order"));
      if (old.IoCode() != 0) FailOnFile(dict, old.IoCode());
      w.old_words = old.WordCount();
    }
    if (!writer.Finish()) Fail(*writer.WriteError());
    replacement.NewFile() = writer.Release();
    w.words = writer.WordCount();
    progress.Clear();
    if (const int code = replacement.Commit(); code != 0) {
      // The message says where the new version stands: it stays.
      const bool keep = pc::StandingAfter(replacement).KeepsNewFile();
      SetFailureCleanup([&replacement, keep] { replacement.RemoveLeftovers(keep); });
      Fail(FailedReplacement(replacement, code));
    }
    SetFailureCleanup(nullptr);
    replacement.RemoveLeftovers(false);
    (void)old.Close();
    if (replacement.KeepsBackup()) w.backup = replacement.BackupName();
    return w;
  } catch (const std::bad_alloc&) {
    Fail(dict + ": not enough memory");
  }
}

std::string Shown(const std::string& name) { return name == "-" ? "standard input" : name; }

// A file that holds a NUL byte is no text; one that begins as a main
// dictionary does is one given in the wrong place. Either would go in as
// words made of its bytes.
void RefuseNonList(const std::string& list, std::string_view bytes) {
  std::string why;
  if (dictionary::HasMainHeader(bytes)) {
    why = "it begins with a main dictionary's header";
  } else if (const std::size_t nul = bytes.find('\0'); nul != std::string_view::npos) {
    why = "it holds a NUL byte at offset " + std::to_string(nul);
  }
  if (!why.empty()) Fail(Shown(list) + ": not a word list (" + why + ")");
}

// The words of a personal list, one a line: no comment, no flag, no word it
// marks wrong. What its reading mended is told.
std::string PersonalListWords(const std::string& list, std::vector<std::string>& notes) {
  PersonalList personal;
  if (const ListError e = personal.Load(list); e) Fail(e.Message());
  if (!personal.Exists()) FailOnFile(list, ENOENT);
  if (personal.Restored()) notes.push_back(list + ": a save cut short was undone; the list is as it was before it");
  if (const std::size_t n = personal.DroppedNulBytes(); n > 0)
    notes.push_back(list + ": " + std::to_string(n) + " NUL byte" + (n == 1 ? "" : "s") +
                    " at the end, left by a write cut short, passed over");
  std::string words;
  for (const std::string& word : personal.Words()) words.append(word).append("\n");
  return words;
}

constexpr char kEndOfText = '\x1A';

// A DOS list ends at its end-of-text byte; lists joined after it (cat
// old.txt new.txt) go on beyond it. qvdict reads on, the byte a line end, and
// says where it met the byte when lines with text follow.
void NoteEndOfText(const std::string& shown, std::string_view bytes, std::vector<std::string>& notes) {
  const std::size_t at = bytes.find(kEndOfText);
  if (at == std::string_view::npos) return;
  std::uint64_t lines = 0;
  bool text = false;  // in a line that holds more than line ends
  for (std::size_t i = at + 1; i < bytes.size(); ++i) {
    const char c = bytes[i];
    if (c == '\n' || c == '\r' || c == kEndOfText) {
      text = false;
    } else if (!text) {
      text = true;
      ++lines;
    }
  }
  if (lines == 0) return;
  notes.push_back(shown + ": an end-of-text byte at offset " + std::to_string(at) + " with " + std::to_string(lines) +
                  (lines == 1 ? " line" : " lines") + " after it; read them too");
}

struct ListCounts {
  std::uint64_t words = 0, skipped = 0;
  SkippedWords too_long;
};

// The words of the lines the reader gives into `part`.
// Returns the words too long to store.
SkippedWords ReadLines(dictionary_change::ChangeWordReader& reader, WordCollection::Part& part,
                       ProgressLine* progress) {
  if (PlainPaths()) reader.UsePlainPath();
  SkippedWords too_long;
  while (reader.Next() == dictionary_change::ChangeWordReader::Status::kWord) {
    // A word that is the end marker's one byte is no word for qvlex either.
    if (reader.Word() != dictionary::kEndMarker && !part.Add(reader.Word())) too_long.Add(reader.Word());
    if (progress != nullptr) progress->Show("read", reader.WordCount());
  }
  return too_long;
}

// Whether a line holds a byte outside ASCII within the characters that
// count (where a reader of the lines one after another asks for the
// judgement of the encoding).
bool NeedsJudgement(std::string_view bytes) {
  std::size_t i = 0;
  while (i < bytes.size()) {
    // Eight ASCII bytes a step, then the byte that is not.
    std::uint64_t v = 0;
    if (i + 8 <= bytes.size() && (std::memcpy(&v, bytes.data() + i, 8), (v & 0x8080808080808080u) == 0)) {
      i += 8;
      continue;
    }
    if (static_cast<unsigned char>(bytes[i]) >= 0x80) {
      std::size_t start = i;
      while (start > 0 && i - start < dictionary_change::kLineCharacters && bytes[start - 1] != '\n' &&
             bytes[start - 1] != '\r')
        --start;
      if (i - start < dictionary_change::kLineCharacters) return true;
    }
    ++i;
  }
  return false;
}

constexpr auto kReadOn = dictionary_change::MemoryLines::EndOfText::kEndsLine;

// From this size on a list is read in shares side by side.
constexpr std::size_t kThreadedListBytes = std::size_t{1} << 19;

ListCounts ReadList(const std::string& shown, std::string_view bytes, EncodingChoice from, WordCollection& words,
                    ProgressLine& progress, std::vector<std::string>& notes, WorkerThreads& workers) {
  using dictionary_change::ChangeWordReader;
  // The judgement of the whole list, told once it is taken.
  NoteEndOfText(shown, bytes, notes);
  const auto judge = [&notes, &shown, bytes] {
    const dictionary_change::EncodingJudgement judged = dictionary_change::JudgeEncoding(bytes, false);
    if (const std::string note = EncodingNote(shown, judged); !note.empty()) notes.push_back(note);
    return judged.encoding;
  };
  const unsigned threads = workers.For(bytes.size(), kThreadedListBytes);
  if (threads == 1) {
    WordCollection::Part& part = words.NewPart();
    part.Reserve(bytes.size());
    dictionary_change::MemoryLines lines(bytes, kReadOn);
    // The bytes are judged only when a line holds more than ASCII.
    ChangeWordReader reader = from ? ChangeWordReader(lines, *from)
                                   : ChangeWordReader(lines, [&judge](dictionary_change::Encoding& e) {
                                       e = judge();
                                       return 0;
                                     });
    SkippedWords too_long = ReadLines(reader, part, &progress);
    return {reader.WordCount(), reader.SkippedCount(), std::move(too_long)};
  }
  // Judged at once, and only where the reading line by line would ask:
  // until then every encoding gives the same words.
  dictionary_change::Encoding encoding = dictionary_change::Encoding::kCodePage865;
  if (from) {
    encoding = *from;
  } else if (NeedsJudgement(bytes)) {
    encoding = judge();
  }
  // Shares are cut after a line feed, so that every share starts at a line
  // of its own.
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
    Share(std::string_view bytes, dictionary_change::Encoding encoding)
        : lines(bytes, kReadOn), reader(lines, encoding) {}
    dictionary_change::MemoryLines lines;
    ChangeWordReader reader;
    WordCollection::Part* part = nullptr;
    SkippedWords too_long;
  };
  std::vector<std::unique_ptr<Share>> states;
  for (std::size_t i = 0; i < shares.size(); ++i) {
    states.push_back(std::make_unique<Share>(shares[i], encoding));
    if (i > 0) states.back()->reader.StartInsideText();
    states.back()->part = &words.NewPart();
    states.back()->part->Reserve(shares[i].size());
  }
  workers.SideBySide(states.size(), [&states](std::size_t i) {
    states[i]->too_long = ReadLines(states[i]->reader, *states[i]->part, nullptr);
  });
  // A share that starts with the word the one before ended with: one line
  // repeating the line before, taken once. (The repeat stands in the list of
  // words too, where the merge takes it once.)
  ListCounts counts;
  std::optional<ChangeWordReader::Edge> last;
  for (const std::unique_ptr<Share>& share : states) {
    const ChangeWordReader& r = share->reader;
    counts.words += r.WordCount();
    counts.skipped += r.SkippedCount();
    counts.too_long.Append(share->too_long);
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

// Whether the words would change none of the dictionary's: an add of words
// all there, a delete of words none of which is. It stops at the first word
// that changes it, so a real change pays for a lookup or a few.
bool ChangesNoWord(MergeMode mode, const LoadedDictionary& old, const WordCollection& words) {
  return !words.AnyRecord([&](const std::uint8_t* record) {
    const std::string coded(reinterpret_cast<const char*>(record) + 3, record[0] - 2u);
    // One too long to store is passed over by the writer too.
    if (coded.size() > dictionary::kMaxStoredCodedLength) return false;
    std::optional<dictionary::EngineError> damage;
    const bool held = old.Holds(dictionary::DecodeWord(coded), damage);
    FailOnError(damage);
    return held != (mode == MergeMode::kAdd);
  });
}

// A rewrite would only replace the backup, which may hold the words of the
// change before: the dictionary and its backup are left as they are.
std::string UnchangedReport(MergeMode mode, const std::string& dict) {
  std::string out = "Dictionary " + dict + " unchanged: it holds " +
                    (mode == MergeMode::kAdd ? "every word of the lists" : "none of the words of the lists") + "\n";
  pc::FileReplacement planned;
  bool backup = false;
  if (planned.Plan(dict, "BAK") == 0 && planned.KeepsBackup() && pc::FileExists(planned.BackupName(), backup) == 0 &&
      backup)
    return out + "Nothing written: " + dict + " and " + planned.BackupName() + " stay as they are\n";
  return out + "Nothing written: " + dict + " stays as it is\n";
}

}  // namespace

int ChangeDictionary(MergeMode mode, const std::string& given, const std::vector<std::string>& lists,
                     EncodingChoice from, WorkerThreads& workers) {
  std::string dict;  // names as they are spelt on disk
  pc::FolderLocks folder_lock;
  {
    // The folder the name stands in is locked first (found without a
    // listing where it stands as typed), so that the name and those of the
    // replacement are found in the one listing made under the lock; a name
    // that leads into another folder (a link) has that one locked instead.
    const pc::ListingScope one_listing;
    const std::string full = pc::FullPath(given);
    const std::size_t slash = full.rfind('/');
    std::string folder;
    if (slash != std::string::npos && pc::ResolveOnDisk(slash == 0 ? "/" : full.substr(0, slash), folder) == 0)
      LockFolder(full, folder, folder_lock);
    if (const int code = pc::ResolveOnDisk(given, dict); code != 0) FailOnFile(given, code);
    RefuseOwnNames(dict);
    RefuseMissingFolder(given, dict);
    if (pc::FolderOfFile(dict) != folder) LockFolderOf(dict, folder_lock);
  }
  RestoreUnfinished(dict, lists);
  pc::File locked;
  // The old dictionary is checked whole by the merge, which reads it once
  // (on the plain path first on its own, then read again by the merge).
  const std::unique_ptr<LoadedDictionary> loaded = ExistingDictionary(dict, locked, PlainPaths());
  const bool exists = loaded != nullptr;
  WordCollection words;
  std::string report;
  std::uint64_t skipped = 0;
  SkippedWords too_long;
  std::vector<std::string> notes;  // told once the progress line is gone
  {
    ProgressLine progress;
    std::string bytes;
    for (const std::string& list : lists) {
      if (list != "-" && IsPersonalListName(list)) {
        bytes = PersonalListWords(list, notes);
      } else {
        if (const int code = ReadWholeFile(list, bytes); code != 0) FailOnFile(Shown(list), code);
        RefuseNonList(list, bytes);
      }
      const ListCounts counts = ReadList(Shown(list), bytes, from, words, progress, notes, workers);
      report += "Input file " + Shown(list) + " contained " + Words(counts.words) + "\n";
      skipped += counts.skipped;
      too_long.Append(counts.too_long);
    }
    bytes = std::string();  // the words are in the collection now
    progress.Show("sorting", words.Size());
    words.Sort(workers);
  }
  for (const std::string& note : notes) Note(note);
  if (exists && mode != MergeMode::kConvert && ChangesNoWord(mode, *loaded, words)) {
    // Unchanged is said only of a dictionary found sound whole, as a change
    // would have checked it; a killed run's leftovers go as they would.
    if (const dictionary::WalkResult walked = dictionary::WalkMainDict(loaded->Bytes()); !walked.ok)
      FailDamaged(dict, walked.damage);
    pc::FileReplacement leftovers;
    if (leftovers.Plan(dict, "BAK") == 0) leftovers.RemoveLeftovers(false);
    std::string out = UnchangedReport(mode, dict) + report + "0 words " + (mode == MergeMode::kAdd ? "added\n" : "deleted\n");
    if (skipped > 0) out += Words(skipped) + " skipped: characters outside code page 865\n";
    if (too_long.Count() > 0) out += too_long.Line("too long to store") + "\n";
    Out(out);
    FinishOutput();
    return 0;
  }
  const Written w = WriteDictionary(mode, dict, locked, words, lists, workers, PlainPaths() ? nullptr : loaded.get());
  std::string out;
  if (!exists) out += "Dictionary " + dict + " created\n";
  out += "Dictionary " + dict + " written with " + Words(w.words) + "\n";
  if (!w.backup.empty())
    out += "Old dictionary saved as " + w.backup + " contains " + Words(w.old_words) + "\n";
  out += report;
  const auto difference = static_cast<std::int64_t>(mode == MergeMode::kAdd ? w.words - w.old_words : w.old_words - w.words);
  out += (difference == 1 ? "1 word" : std::to_string(difference) + " words") +
         (mode == MergeMode::kAdd ? " added\n" : " deleted\n");
  if (skipped > 0) out += Words(skipped) + " skipped: characters outside code page 865\n";
  if (too_long.Count() > 0) out += too_long.Line("too long to store") + "\n";
  Out(out);
  FinishOutputOfAChange();
  return 0;
}

NewDictionary WriteNewDictionary(const std::string& dict, WordCollection& words, const std::string& source,
                                 WorkerThreads& workers) {
  pc::FolderLocks folder_lock;
  {
    const pc::ListingScope one_listing;
    RefuseOwnNames(dict);
    LockFolderOf(dict, folder_lock);
  }
  pc::File locked;
  const std::optional<std::uint64_t> replaced = ExistingWords(dict, locked);
  words.Sort(workers);
  const Written w = WriteDictionary(MergeMode::kConvert, dict, locked, words, {source}, workers);
  return {replaced.has_value(), w.words, w.backup, replaced.value_or(0)};
}

int ConvertDictionary(const std::string& aux, const std::string& given, WorkerThreads& workers) {
  std::string dict;
  {
    const pc::ListingScope one_listing;
    if (const int code = pc::ResolveOnDisk(given, dict); code != 0) FailOnFile(given, code);
    RefuseOwnNames(dict);
    RefuseMissingFolder(given, dict);
  }
  // The whole source is checked before anything is written: the reader
  // would take any bytes for words.
  std::string source;
  FailOnError(ReadDictionaryFile(aux, source, RunLockNotices()));
  if (const dictionary::AuxCheck c = dictionary::CheckAuxDict(source); !c.ok)
    Fail(aux + ": not an auxiliary dictionary (" + c.what + ")");
  source.clear();
  dictionary::AuxDictReader reader;
  if (!reader.Open(aux)) FailOnFile(aux, reader.IoCode());
  bool same = false;
  std::string failed;
  if (const int code = pc::SameFile(aux, dict, same, &failed); code != 0) FailOnFile(failed, code);
  if (same) Fail(dict + ": the auxiliary dictionary and the main dictionary are one file");
  pc::FolderLocks folder_lock;
  LockFolderOf(dict, folder_lock);
  RestoreUnfinished(dict, {aux});
  pc::File locked;
  const std::optional<std::uint64_t> replaced = ExistingWords(dict, locked);
  const bool exists = replaced.has_value();
  WordCollection words;
  SkippedWords too_long;
  // As a conversion distributes them: each word as it stands, the end
  // marker passed over; a word that comes with the end is still taken.
  while (!reader.AtEnd()) {
    const std::string_view word = reader.NextWord();
    if (word != dictionary::kEndMarker && !words.Add(word)) too_long.Add(word);
  }
  // The reader ends at a read error as at the end of the file.
  if (reader.IoCode() != 0) FailOnFile(aux, reader.IoCode());
  const std::uint64_t aux_words = reader.WordCount();
  (void)reader.Close();
  words.Sort(workers);
  const Written w = WriteDictionary(MergeMode::kConvert, dict, locked, words, {aux}, workers);
  std::string out = exists ? "" : "Dictionary " + dict + " created\n";
  out += "Dictionary " + dict + " written with " + Words(w.words) + "\n";
  out += "Auxiliary dictionary " + aux + " contains " + Words(aux_words) + "\n";
  if (!w.backup.empty())
    out += "Replaced dictionary kept as " + w.backup + " contains " + Words(replaced.value_or(0)) + "\n";
  if (too_long.Count() > 0) out += too_long.Line("too long to store") + "\n";
  Out(out);
  FinishOutputOfAChange();
  return 0;
}

}  // namespace dictionary_tool

// qvdict salvage: the words a damaged dictionary still holds whole, written
// as a new dictionary; the damaged file is only read. Exit code 0 when every
// chain could be read to its end, 1 when some could not (the report names
// them), 2 on an error (nothing written).
#include <string>
#include <vector>

#include "dictionary/main_dict_decoder.h"
#include "qvdict/run_locks.h"
#include "dictionary/main_dict_salvage.h"
#include "pc/file_replacement.h"
#include "pc/files.h"
#include "qvdict/commands.h"
#include "qvdict/new_dictionary.h"
#include "qvdict/tool_io.h"
#include "qvdict/word_collection.h"

namespace dictionary_tool {
namespace {

std::string Words(std::uint64_t n) { return std::to_string(n) + (n == 1 ? " word" : " words"); }

// "12 (its first 3 words kept), 628-700, 4000": runs of bins of which nothing
// was kept as ranges.
std::string BinList(const std::vector<dictionary::SalvagedBin>& bins) {
  std::string text;
  for (std::size_t i = 0; i < bins.size();) {
    if (!text.empty()) text += ", ";
    text += std::to_string(bins[i].bin);
    if (bins[i].words_kept > 0) {
      text += " (its first " + Words(bins[i].words_kept) + " kept)";
      ++i;
      continue;
    }
    std::size_t last = i;
    while (last + 1 < bins.size() && bins[last + 1].words_kept == 0 && bins[last + 1].bin == bins[last].bin + 1)
      ++last;
    if (last > i) text += "-" + std::to_string(bins[last].bin);
    i = last + 1;
  }
  return text;
}

std::string StretchList(const std::vector<dictionary::UnreadStretch>& stretches) {
  std::string text;
  for (const dictionary::UnreadStretch& s : stretches) {
    if (!text.empty()) text += ", ";
    text += std::to_string(s.from) + "-" + std::to_string(s.to - 1);
    if (s.from_damage) {
      text += " (from the damage in the chain of bin " + std::to_string(s.after_bin) + ")";
    } else if (s.after_bin >= 0) {
      text += " (after the chain of bin " + std::to_string(s.after_bin) + ")";
    }
  }
  return text;
}

// What verify says of the file.
std::string Verdict(const std::string& damaged, std::size_t size, const dictionary::WalkResult& walk) {
  // As qvlex takes it.
  if (size == 0) return damaged + ": 0 bytes, a dictionary without words\n";
  if (walk.ok) return damaged + ": ok, " + Words(walk.words) + "\n";
  return damaged + ": damaged at offset " + std::to_string(walk.damage.offset) + ": " + walk.damage.what + "\n";
}

}  // namespace

int SalvageDictionary(const std::string& damaged, const std::string& given, WorkerThreads& workers) {
  std::string dict;  // names as they are spelt on disk
  if (const int code = pc::ResolveOnDisk(given, dict); code != 0) Fail(pc::FailureText(given, code));
  bool same = false;
  std::string failed;
  if (const int code = pc::SameFile(damaged, dict, same, &failed); code != 0) FailOnFile(failed, code);
  if (same) Fail(dict + ": the damaged dictionary itself; salvage writes the words it holds into a new one");
  std::string bytes;
  FailOnError(ReadDictionaryFile(damaged, bytes, RunLockNotices()));
  const std::size_t size = bytes.size();
  const dictionary::WalkResult walk = dictionary::WalkMainDict(bytes);
  WordCollection words;
  const dictionary::SalvageResult salvaged =
      dictionary::SalvageMainDict(bytes, [&words](int, std::string_view, std::string_view word) { words.Add(word); });
  if (salvaged.not_a_dictionary)
    Fail(damaged + ": not a main dictionary (its header differs at offset " + std::to_string(walk.damage.offset) +
         ")");
  bytes = std::string();  // the words are in the collection now
  // The old dictionary under the new one's name, or its backup's or a
  // temporary's, would be replaced or removed: the damaged file stays.
  const NewDictionary written = WriteNewDictionary(dict, words, damaged, workers);
  std::string out = Verdict(damaged, size, walk);
  if (salvaged.header_damaged) out += "The header is damaged; the file was read as a main dictionary\n";
  if (!written.replaced) out += "Dictionary " + dict + " created\n";
  out += "Dictionary " + dict + " written with " + Words(written.words) + " kept from " + damaged + "\n";
  if (!written.backup.empty())
    out += "Replaced dictionary kept as " + written.backup + " contains " + Words(written.replaced_words) + "\n";
  if (salvaged.directory_cut) out += "The file ends inside its directory: no chain is left\n";
  if (salvaged.unread_bins.empty()) {
    out += "Bins that could not be read: none\n";
  } else {
    out += "Bins that could not be read (" + std::to_string(salvaged.unread_bins.size()) +
           "): " + BinList(salvaged.unread_bins) + "\n";
  }
  if (!salvaged.unread_stretches.empty())
    out += "Bytes no chain read holds: " + StretchList(salvaged.unread_stretches) + "\n";
  Out(out);
  FinishOutputOfAChange();
  return salvaged.Whole() ? 0 : 1;
}

}  // namespace dictionary_tool

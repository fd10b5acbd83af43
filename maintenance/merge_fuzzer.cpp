// Any bytes as words with counts: the sorted list of their records, each
// repeated that often, read back through the smallest block the record
// reader takes, so that runs of repeats outlast many refills. The merge
// writes exactly the distinct words, as a set of them gives, in every mode.
#include <cstddef>
#include <cstdint>
#include <set>
#include <span>
#include <string>
#include <utility>

#include "dictionary/fuzz_file.h"
#include "dictionary/main_dict_reader.h"
#include "dictionary/main_dict_writer.h"
#include "dictionary/word_coding.h"
#include "dictionary_change/dictionary_merge.h"
#include "dictionary_change/sort_record.h"
#include "maintenance/record_reader.h"
#include "pc/files.h"

namespace {

using Entry = std::pair<int, std::string>;  // bin, coded form

class ListRecords : public dictionary_change::SortedRecords {
 public:
  explicit ListRecords(pc::File& file) : reader_(file, 256) {}
  const std::uint8_t* Next() override { return reader_.Next(); }
  // Runs of records too, as the run's own list gives them: the merge past the
  // old words takes those, and copies the forms in whole words within them.
  std::span<const std::uint8_t> NextRun() override { return reader_.NextRun(); }

 private:
  maintenance::RecordReader reader_;
};

Entry EntryOf(const std::string& word) { return {dictionary::WordBin(word), dictionary::EncodeWord(word)}; }

std::set<Entry> ReadBack(const std::string& name) {
  std::set<Entry> words;
  dictionary::MainDictReader reader;
  if (!reader.Open(name)) __builtin_trap();
  while (reader.NextWord()) words.insert({dictionary::WordBin(reader.CurrentWord()), std::string(reader.CodedForm())});
  return words;
}

void Write(const std::string& name, const std::set<Entry>& words) {
  dictionary::MainDictWriter writer;
  if (!writer.Create(name)) __builtin_trap();
  for (const auto& [bin, coded] : words) writer.AddWord(bin, coded);
  writer.Finish();
  writer.Close();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  dictionary::fuzzing::InputCursor in{data, size};
  const int mode = in.Byte() % 3;
  // Up to 16 words of up to 12 letters (coded forms short enough to store),
  // each with a count; odd ones are in the old dictionary too.
  std::multiset<Entry> list;
  std::set<Entry> listed, old;
  const int words = 1 + in.Byte() % 16;
  for (int i = 0; i < words && in.size > 0; ++i) {
    std::string word(1 + in.Byte() % 12, 'a');
    for (char& c : word) c = static_cast<char>('a' + in.Byte() % 26);
    const int count = 1 + in.Word() % 3000;
    const Entry entry = EntryOf(word);
    for (int n = 0; n < count; ++n) list.insert(entry);
    listed.insert(entry);
    if (i % 2 == 1) old.insert(entry);
  }
  for (int i = 0; i < 3; ++i) old.insert(EntryOf("old" + std::string(1, static_cast<char>('a' + i))));

  std::string bytes;
  for (const auto& [bin, coded] : list) {
    bytes += static_cast<char>(coded.size() + 2);
    bytes += static_cast<char>(bin >> 8);
    bytes += static_cast<char>(bin & 0xFF);
    bytes += coded;
  }
  static dictionary::fuzzing::FuzzFile list_file("MERGE_LIST");
  static dictionary::fuzzing::FuzzFile old_file("MERGE_OLD.LEX");
  static dictionary::fuzzing::FuzzFile new_file("MERGE_NEW.LEX");
  dictionary::fuzzing::WriteFuzzFile(list_file.name(), bytes);
  Write(old_file.name(), old);

  std::set<Entry> expected;
  dictionary_change::MergeMode merge_mode = dictionary_change::MergeMode::kConvert;
  if (mode == 0) {
    merge_mode = dictionary_change::MergeMode::kAdd;
    expected = old;
    expected.insert(listed.begin(), listed.end());
  } else if (mode == 1) {
    merge_mode = dictionary_change::MergeMode::kDelete;
    for (const Entry& e : old)
      if (listed.count(e) == 0) expected.insert(e);
  } else {
    expected = listed;
  }

  pc::File file;
  if (file.Open(list_file.name(), pc::OpenMode::kRead) != 0) __builtin_trap();
  ListRecords records(file);
  dictionary::MainDictReader old_reader;
  if (!old_reader.Open(old_file.name())) __builtin_trap();
  dictionary::MainDictWriter writer;
  if (!writer.Create(new_file.name())) __builtin_trap();
  dictionary_change::DictionaryMerge merge(merge_mode, &old_reader, records, writer);
  merge.Start();
  if (!merge.Run([] {})) __builtin_trap();
  writer.Finish();
  writer.Close();
  (void)file.Close();
  if (merge.Statistics().total != static_cast<std::int32_t>(expected.size())) __builtin_trap();
  if (ReadBack(new_file.name()) != expected) __builtin_trap();
  return 0;
}

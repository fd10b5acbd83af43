// Any file read as a main dictionary: the reader stays within its buffers and
// ends; whatever it delivers, a writer takes what is in order and refuses the
// rest, and its file reads back as exactly the words it took.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "dictionary/fuzz_file.h"
#include "dictionary/main_dict_format.h"
#include "dictionary/main_dict_reader.h"
#include "dictionary/main_dict_writer.h"
#include "dictionary/word_coding.h"

namespace {

using namespace dictionary;

void Check(bool condition, const char* what) {
  if (!condition) {
    std::fprintf(stderr, "broken: %s\n", what);
    std::abort();
  }
}

std::string MakeFile(const std::uint8_t* data, std::size_t size) {
  return fuzzing::MakeDirectoryFile(data, size, kMainDataOffset, kDirectoryOffset, kDirectoryEntries);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const fuzzing::FuzzFile source("QV_FUZZ_MAIN_IN");
  static const fuzzing::FuzzFile target("QV_FUZZ_MAIN_OUT");
  fuzzing::WriteFuzzFile(source.name(), MakeFile(data, size));

  MainDictReader reader;
  Check(reader.Open(source.name()), "open");
  MainDictWriter writer;
  Check(writer.Create(target.name()), "create");
  std::vector<std::string> taken;
  std::uint32_t delivered = 0;
  while (reader.NextWord()) {
    ++delivered;
    Check(reader.CodedForm().size() <= kMaxSharedPrefix + kMaxStoredCodedLength, "coded form length");
    Check(reader.CurrentWord().size() <= kMaxWordLength, "word length");
    Check(reader.CurrentWord() == DecodeWord(reader.CodedForm()), "decoded form");
    const std::string word(reader.CurrentWord());
    if (word.empty()) continue;  // the caller's concern: such a word is skipped
    const std::string form = EncodeWord(word);
    const AddResult added = writer.AddWord(WordBin(word), form);
    Check(added != AddResult::kWriteFailed, "a write failed");
    if (added == AddResult::kAdded) taken.push_back(form);
  }
  Check(reader.AtEnd() && !reader.NextWord(), "stays at its end");
  Check(reader.WordCount() == delivered, "word count");
  reader.Close();
  Check(writer.Finish() && writer.Close(), "a write failed");
  Check(writer.WordCount() == taken.size(), "writer's count");

  MainDictReader back;
  Check(back.Open(target.name()), "open the written file");
  for (const std::string& form : taken) Check(back.NextWord() && back.CodedForm() == form, "read back");
  Check(!back.NextWord(), "nothing more");
  back.Close();
  return 0;
}

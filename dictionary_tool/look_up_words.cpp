// qvdict lookup: whether each word is in the dictionary, reading the
// directory and the word's own chain only.
#include <algorithm>

#include "dictionary/main_dict_format.h"
#include "dictionary/word_coding.h"
#include "dictionary_tool/chain_search.h"
#include "dictionary_tool/code_page_text.h"
#include "dictionary_tool/commands.h"
#include "dictionary_tool/dictionary_load.h"
#include "dictionary_tool/run_locks.h"
#include "dictionary_tool/tool_io.h"
#include "pc/files.h"

namespace dictionary_tool {
namespace {

// The bytes of the file from `offset` to `end`; a short read ends the program.
std::string ReadRange(pc::File& file, const std::string& dict, std::uint64_t offset, std::uint64_t end) {
  // `end` must not lie below `offset`: the difference is unsigned and would wrap to a huge size.
  std::string bytes(static_cast<std::size_t>(end - offset), '\0');
  if (const int code = file.Seek(offset); code != 0) FailOnFile(dict, code);
  const std::size_t got = file.Read(bytes.data(), bytes.size());
  if (file.Error() != 0) FailOnFile(dict, file.Error());
  bytes.resize(got);
  return bytes;
}

}  // namespace

int LookUpWords(const std::string& dict, const std::vector<std::string>& words, EncodingChoice from) {
  pc::File file;
  if (const int code = file.Open(dict, pc::OpenMode::kRead); code != 0) FailOnFile(dict, code);
  LockForReading(file, dict);
  const std::int64_t size = file.Size();
  if (size < 0) FailOnFile(dict, file.Error());
  // A file shorter than the directory is read as far as it goes, and CheckFront then refuses it.
  const std::string head = ReadRange(file, dict, 0, std::min<std::uint64_t>(dictionary::kMainDataOffset, static_cast<std::uint64_t>(size)));
  CheckFront(dict, head);
  // Points into `head`, which must stay alive and unchanged through the loop.
  const auto* directory = reinterpret_cast<const std::uint8_t*>(head.data()) + dictionary::kDirectoryOffset;
  bool all = true;
  for (const std::string& given : words) {
    bool found = false;
    if (const std::optional<std::string> word = ArgumentWord(given, from)) {
      const std::string folded = FoldedWord(*word);
      const std::string coded = dictionary::EncodeWord(folded);
      // An empty word, or one whose coded form is longer than a record can store, is answered
      // without reading a chain.
      if (!folded.empty() && coded.size() <= dictionary::kMaxStoredCodedLength) {
        const auto bin = static_cast<std::size_t>(dictionary::WordBin(folded));
        const std::uint32_t offset = dictionary::LoadOffset(directory + 4 * bin);
        // An empty bin has offset 0 and fails this test, as does an offset outside the data area;
        // the word then counts as not found. Passing it also keeps `end` above `offset` for
        // ReadRange.
        if (offset >= dictionary::kMainDataOffset && offset < static_cast<std::uint64_t>(size)) {
          // The chain ends where the next one starts, or at the end of the file.
          std::uint64_t end = static_cast<std::uint64_t>(size);
          for (std::size_t b = bin + 1; b < dictionary::kDirectoryEntries; ++b) {
            const std::uint32_t next = dictionary::LoadOffset(directory + 4 * b);
            // Empty bins hold 0 and are passed over. With bin 512 at 16453, 513 at 0 and 514 at
            // 16460, the bytes 16453 to 16459 are read. The minimum keeps a later offset beyond
            // the file from stretching the range.
            if (next > offset) {
              end = std::min<std::uint64_t>(end, next);
              break;
            }
          }
          found = ChainHolds(ReadRange(file, dict, offset, end), coded);
        }
      }
    }
    // One missing word settles the exit code at 1, yet the remaining words are still looked up and
    // answered.
    all = all && found;
    Out(given + (found ? ": found\n" : ": not found\n"));
  }
  FinishOutput();
  return all ? 0 : 1;
}

}  // namespace dictionary_tool

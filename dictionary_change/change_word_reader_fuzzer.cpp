// Any bytes as a change file, in each encoding: the reader ends, every word
// it gives is a normalised word of at most 50 characters, and its counts add up.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "dictionary_change/change_word_reader.h"
#include "dictionary_change/memory_lines.h"
#include "dictionary_change/word_normalisation.h"

using dictionary_change::MemoryLines;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  for (auto encoding : {dictionary_change::Encoding::kCodePage865, dictionary_change::Encoding::kUtf8,
                        dictionary_change::Encoding::kLatin1, dictionary_change::DetectEncoding(bytes)}) {
    MemoryLines lines(bytes);
    dictionary_change::ChangeWordReader reader(lines, encoding);
    std::uint64_t given = 0;
    while (reader.Next() == dictionary_change::ChangeWordReader::Status::kWord) {
      const std::string word(reader.Word());
      if (word.empty() || word.size() > dictionary_change::kLineCharacters) __builtin_trap();
      std::string again = word;
      dictionary_change::StripAndLowerInPlace(again);
      if (again != word) __builtin_trap();
      ++given;
      if (given > size + 1) __builtin_trap();
    }
    if (given + reader.SkippedCount() != reader.WordCount()) __builtin_trap();
  }
  return 0;
}

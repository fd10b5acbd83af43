// Any bytes as a change file, in each encoding: the reader ends, every word
// it gives is a normalised word of at most 50 characters, and its counts add
// up. With the encoding left open, judged when asked, it gives what it gives
// with the encoding judged first, and the general path (every character
// converted) gives what the usual one gives.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "dictionary_change/change_word_reader.h"
#include "dictionary_change/memory_lines.h"
#include "dictionary_change/word_normalisation.h"

using dictionary_change::MemoryLines;

namespace {

struct Taken {
  std::vector<std::string> words;
  std::uint64_t count = 0, skipped = 0;
};

Taken TakeAll(dictionary_change::ChangeWordReader& reader, std::size_t size) {
  Taken t;
  while (reader.Next() == dictionary_change::ChangeWordReader::Status::kWord) {
    std::string word(reader.Word());
    if (word.empty() || word.size() > dictionary_change::kLineCharacters) __builtin_trap();
    std::string again = word;
    dictionary_change::StripAndLowerInPlace(again);
    if (again != word) __builtin_trap();
    t.words.push_back(std::move(word));
    if (t.words.size() > size + 1) __builtin_trap();
  }
  t.count = reader.WordCount();
  t.skipped = reader.SkippedCount();
  if (t.words.size() + t.skipped != t.count) __builtin_trap();
  return t;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const dictionary_change::Encoding detected = dictionary_change::DetectEncoding(bytes);
  for (auto encoding : {dictionary_change::Encoding::kCodePage865, dictionary_change::Encoding::kUtf8,
                        dictionary_change::Encoding::kLatin1, dictionary_change::Encoding::kWindows1252}) {
    MemoryLines lines(bytes);
    dictionary_change::ChangeWordReader reader(lines, encoding);
    const Taken usual = TakeAll(reader, size);
    // The general path, every character converted, gives the same.
    MemoryLines plain_lines(bytes);
    dictionary_change::ChangeWordReader plain(plain_lines, encoding);
    plain.UsePlainPath();
    const Taken general = TakeAll(plain, size);
    if (usual.words != general.words || usual.count != general.count || usual.skipped != general.skipped)
      __builtin_trap();
    // Read on past end-of-text bytes (qvdict's lists): each one a line end.
    MemoryLines on_lines(bytes, MemoryLines::EndOfText::kEndsLine);
    dictionary_change::ChangeWordReader on(on_lines, encoding);
    const Taken read_on = TakeAll(on, size);
    // The same as a line end that pairs with neither neighbour (a CR before
    // it, an LF after it); where it stands between both, no such byte exists.
    std::string with_line_ends(bytes);
    bool comparable = true;
    for (std::size_t i = 0; i < with_line_ends.size(); ++i) {
      if (with_line_ends[i] != '\x1A') continue;
      const bool cr_before = i > 0 && bytes[i - 1] == '\r';
      const bool lf_after = i + 1 < bytes.size() && bytes[i + 1] == '\n';
      comparable = comparable && !(cr_before && lf_after);
      with_line_ends[i] = cr_before ? '\r' : '\n';
    }
    if (comparable) {
      MemoryLines replaced_lines(with_line_ends);
      dictionary_change::ChangeWordReader replaced(replaced_lines, encoding);
      const Taken as_line_ends = TakeAll(replaced, with_line_ends.size());
      if (read_on.words != as_line_ends.words || read_on.count != as_line_ends.count) __builtin_trap();
    }
  }
  MemoryLines first_lines(bytes);
  dictionary_change::ChangeWordReader first(first_lines, detected);
  const Taken judged_first = TakeAll(first, size);
  MemoryLines open_lines(bytes);
  int asked = 0;
  dictionary_change::ChangeWordReader open(open_lines, [&](dictionary_change::Encoding& e) {
    ++asked;
    e = detected;
    return 0;
  });
  const Taken judged_late = TakeAll(open, size);
  if (asked > 1 || judged_late.words != judged_first.words || judged_late.count != judged_first.count ||
      judged_late.skipped != judged_first.skipped)
    __builtin_trap();
  return 0;
}

// Any bytes as a change file, in each encoding: the reader ends, every word
// it gives is a normalised word of at most 50 characters, and its counts add up.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "dictionary_change/change_word_reader.h"
#include "dictionary_change/word_normalisation.h"

namespace {

// Lines of the bytes with the line ends of a DOS text.
class MemoryLines : public dictionary_change::LineSource {
 public:
  explicit MemoryLines(std::string_view bytes) : bytes_(bytes) {}
  bool AtEnd() override { return at_ >= bytes_.size() || bytes_[at_] == 26; }
  int ReadLine(std::string& line, std::size_t max_bytes) override {
    std::size_t end = at_;
    while (end < bytes_.size() && bytes_[end] != '\r' && bytes_[end] != '\n' && bytes_[end] != 26) ++end;
    line.assign(bytes_.substr(at_, std::min(end - at_, max_bytes)));
    at_ = end;
    if (at_ < bytes_.size() && bytes_[at_] != 26) {
      if (bytes_[at_] == '\r' && at_ + 1 < bytes_.size() && bytes_[at_ + 1] == '\n') ++at_;
      ++at_;
    }
    return 0;
  }

 private:
  std::string_view bytes_;
  std::size_t at_ = 0;
};

}  // namespace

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

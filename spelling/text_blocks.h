// A text read in blocks, so that memory stays the same for any size of
// text. Its encoding, unless given, is judged over the whole file as it
// would be read whole, but only once a byte outside ASCII turns up: up to
// there every encoding reads alike. A file that can seek is then read ahead for
// the judgement and taken up again where it was; standard input from a pipe
// is kept in an unnamed temporary file from there on.
#pragma once
#include <cstddef>
#include <cstdio>
#include <optional>
#include <string>

#include "dictionary_change/text_encoding.h"
#include "pc/files.h"

namespace dictionary_tool {

class TextBlocks {
 public:
  static constexpr std::size_t kBlockBytes = std::size_t{1} << 20;

  TextBlocks() = default;
  TextBlocks(const TextBlocks&) = delete;
  TextBlocks& operator=(const TextBlocks&) = delete;
  ~TextBlocks();

  // "-" is standard input; 0 or the error number.
  int Open(const std::string& name, std::optional<dictionary_change::Encoding> encoding);
  // Appends the next block (at most kBlockBytes) to text; 0 or the error
  // number. Nothing appended: the end.
  int Append(std::string& text);
  // How the bytes handed out so far are to be read.
  dictionary_change::Encoding Encoding() const { return encoding_; }
  // The judgement once it was made (and not asked for before): the caller
  // tells the user how the text is read.
  std::optional<dictionary_change::EncodingJudgement> TakeJudgement() {
    std::optional<dictionary_change::EncodingJudgement> j = judgement_;
    judgement_.reset();
    return j;
  }

 private:
  std::size_t ReadSome(char* into, std::size_t count, int& error);
  // The judgement over the bytes from `block` on and the rest of the file.
  int Judge(std::string_view block);

  pc::File file_;
  std::FILE* spool_ = nullptr;  // the rest of a pipe, once it had to be judged
  bool decided_ = false;
  dictionary_change::Encoding encoding_ = dictionary_change::Encoding::kCodePage865;
  std::optional<dictionary_change::EncodingJudgement> judgement_;
};

}  // namespace dictionary_tool

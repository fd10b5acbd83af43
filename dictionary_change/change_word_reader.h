// The words of a change file (a word list, one word a line) as a run takes
// them: the first 50 characters of each line, blanks out, capitals down, a
// word that repeats the one just before taken once. Words with a character
// that code page 865 lacks are counted and passed over.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "dictionary_change/text_encoding.h"

namespace dictionary_change {

// Lines of a text, in the manner of pc::TextReader.
class LineSource {
 public:
  virtual ~LineSource() = default;
  virtual bool AtEnd() = 0;
  // The next line, at most max_bytes of it kept; 0 or the error number.
  virtual int ReadLine(std::string& line, std::size_t max_bytes) = 0;
};

class ChangeWordReader {
 public:
  enum class Status { kWord, kEnd, kError };

  ChangeWordReader(LineSource& lines, Encoding encoding) : lines_(&lines), encoding_(encoding) {}

  // kWord: Word() holds the next word. kError: Error() tells why; the words
  // read so far stand, and nothing more comes.
  Status Next();
  std::string_view Word() const { return buffers_[current_]; }
  bool AtEnd() { return failed_ || lines_->AtEnd(); }
  int Error() const { return error_; }
  // Every word taken (repeats of the word just before not), skipped ones included.
  std::uint64_t WordCount() const { return words_; }
  std::uint64_t SkippedCount() const { return skipped_; }

 private:
  LineSource* lines_;
  Encoding encoding_;
  // The line, the current and the previous word change places by their
  // indexes, so no text is moved or copied.
  std::array<std::string, 3> buffers_;
  std::size_t line_ = 0, current_ = 1, previous_ = 2;
  std::string raw_;
  bool first_line_ = true;
  bool previous_skipped_ = false;
  bool failed_ = false;
  int error_ = 0;
  std::uint64_t words_ = 0;
  std::uint64_t skipped_ = 0;
};

}  // namespace dictionary_change

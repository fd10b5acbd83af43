// The words of a change file (a word list, one word a line) as a run takes
// them: the first 50 characters of each line, blanks out, capitals down, a
// word that repeats the one just before taken once. Words with a character
// that code page 865 lacks are counted and passed over.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "dictionary_change/text_encoding.h"
#include "dictionary_change/word_normalisation.h"

namespace dictionary_change {

// Lines of a text, in the manner of pc::TextReader.
class LineSource {
 public:
  virtual ~LineSource() = default;
  virtual bool AtEnd() = 0;
  // The next line, at most max_bytes of it kept; 0 or the error number.
  virtual int ReadLine(std::string& line, std::size_t max_bytes) = 0;
  // The same line as a view, valid until the next call: of the source's own
  // bytes where it can, else of a copy.
  virtual int ReadLineView(std::string_view& line, std::size_t max_bytes);
  // AtEnd and ReadLineView in one call, for a reader that takes every line:
  // false at the end, else the line, and 0 or the error number in code.
  virtual bool NextLineView(std::string_view& line, std::size_t max_bytes, int& code);

 private:
  std::string copy_;
};

class ChangeWordReader {
 public:
  enum class Status { kWord, kEnd, kError };

  ChangeWordReader(LineSource& lines, Encoding encoding)
      : lines_(&lines), encoding_(encoding), line_bytes_(LineBytes(encoding, false)) {}
  // The encoding left open until it matters: up to the first line that
  // holds a byte outside ASCII within its first 50 bytes, every encoding
  // gives the same words. There decide is asked once (it judges the whole
  // text and leaves the lines where they stand): 0 with the encoding, or an
  // error number, which ends the reading as a failed read would.
  using Decision = std::function<int(Encoding&)>;
  ChangeWordReader(LineSource& lines, Decision decide)
      : lines_(&lines),
        encoding_(Encoding::kCodePage865),
        decide_(std::move(decide)),
        line_bytes_(LineBytes(encoding_, static_cast<bool>(decide_))) {}

  // Every line taken character by character through the general path, for
  // comparison with the usual one, which takes ASCII as it stands.
  void UsePlainPath() { plain_ = true; }

  // The lines begin inside a text, not at its start (no byte-order mark
  // looked for): for a text read in shares side by side.
  void StartInsideText() { first_line_ = false; }
  // What a share's neighbours need for the repeat rule across its edges:
  // its first word and its last (each with whether it was skipped), once
  // the reading has ended; nothing when it held none.
  struct Edge {
    std::string word;
    bool skipped = false;
  };
  const std::optional<Edge>& FirstWord() const { return first_word_; }
  std::optional<Edge> LastWord() const;

  // kWord: Word() holds the next word. kError: Error() tells why; the words
  // read so far stand, and nothing more comes.
  Status Next();
  // Valid until the next call of Next.
  std::string_view Word() const { return word_; }
  bool AtEnd() { return failed_ || lines_->AtEnd(); }
  int Error() const { return error_; }
  // Every word taken (repeats of the word just before not), skipped ones included.
  std::uint64_t WordCount() const { return words_; }
  std::uint64_t SkippedCount() const { return skipped_; }

 private:
  // A UTF-8 character takes at most four bytes; the first line may carry a
  // byte-order mark in front.
  static constexpr std::size_t kUtf8LineBytes = 4 * kLineCharacters + kByteOrderMark.size();
  // The word of a line, made in one of two places: the other holds the word
  // taken before, which a repeat is tested against.
  struct Place {
    char bytes[kUtf8LineBytes + kNormaliseSlack];
    std::size_t length = 0;
  };

  static std::size_t LineBytes(Encoding encoding, bool open);
  Status Fail(int error);
  // The word of the line in the given encoding, into place; false when a
  // character has no code page 865 byte.
  bool MakeWord(std::string_view line, Encoding encoding, Place& place);

  LineSource* lines_;
  Encoding encoding_;
  Decision decide_;  // while set, the encoding is still open
  std::size_t line_bytes_;  // of a line, the bytes kept
  Place places_[2];
  int previous_ = 0;  // the place of the word taken before
  std::string converted_;
  std::string_view word_;
  bool first_line_ = true;
  bool plain_ = false;
  std::optional<Edge> first_word_;
  bool previous_skipped_ = false;
  bool failed_ = false;
  int error_ = 0;
  std::uint64_t words_ = 0;
  std::uint64_t skipped_ = 0;
};

}  // namespace dictionary_change

/*
 * Pulls lines from a LineSource, makes each a code page 865 word and hands out those that differ
 * from the word before. Next builds the new word in one of two places while the other keeps the
 * previous word for the repeat test. An encoding still open is settled there, at the first line
 * with a non-ASCII byte among its counted bytes. Errors stick: after Fail, each later call returns
 * the same one.
 */
#include "dictionary_change/change_word_reader.h"

#include "dictionary/byte_runs.h"

namespace dictionary_change {
namespace {

bool SameBytes(const char* a, const char* b, std::size_t n) {
  return dictionary::CommonPrefix(reinterpret_cast<const std::uint8_t*>(a), reinterpret_cast<const std::uint8_t*>(b),
                                  n) == n;
}

}  // namespace

// The view points into copy_, so the next call overwrites what it shows.
int LineSource::ReadLineView(std::string_view& line, std::size_t max_bytes) {
  const int code = ReadLine(copy_, max_bytes);
  line = copy_;
  return code;
}

bool LineSource::NextLineView(std::string_view& line, std::size_t max_bytes, int& code) {
  if (AtEnd()) return false;
  code = ReadLineView(line, max_bytes);
  return true;
}

std::optional<ChangeWordReader::Edge> ChangeWordReader::LastWord() const {
  if (words_ == 0) return std::nullopt;
  const Place& last = places_[previous_];
  return Edge{std::string(last.bytes, last.length), previous_skipped_};
}

// While the encoding is open a line is read as for UTF-8, whose lines are
// the longest, and made a word as code page 865.
std::size_t ChangeWordReader::LineBytes(Encoding encoding, bool open) {
  if (encoding == Encoding::kCodePage865 && !open) return kLineCharacters;
  if (encoding == Encoding::kLatin1 || encoding == Encoding::kWindows1252) return kLineCharacters;
  return kUtf8LineBytes;
}

ChangeWordReader::Status ChangeWordReader::Fail(int error) {
  error_ = error;
  failed_ = true;
  word_ = {};
  return Status::kError;
}

bool ChangeWordReader::MakeWord(std::string_view line, Encoding encoding, Place& place) {
  bool ascii = false;
  if (encoding == Encoding::kCodePage865) {
    const std::string_view counted = line.substr(0, kLineCharacters);
    place.length = plain_ ? StripAndLowerIntoByBytes(counted, place.bytes, ascii)
                          : StripAndLowerInto(counted, place.bytes, ascii);
    return true;
  }
  // Bytes below 128 read alike in every encoding: a line whose counted
  // bytes are all ASCII is its own code page 865 text.
  if (!plain_) {
    // When the line is not all ASCII, this first attempt is overwritten below from the converted
    // text.
    place.length = StripAndLowerInto(line.substr(0, kLineCharacters), place.bytes, ascii);
    if (ascii) return true;
  }
  if (first_line_ && encoding == Encoding::kUtf8 && line.substr(0, kByteOrderMark.size()) == kByteOrderMark)
    line.remove_prefix(kByteOrderMark.size());
  converted_.clear();
  const bool convertible = plain_ ? AppendCodePage865ByCharacters(line, encoding, kLineCharacters, converted_)
                                  : AppendCodePage865(line, encoding, kLineCharacters, converted_);
  place.length = plain_ ? StripAndLowerIntoByBytes(converted_, place.bytes, ascii)
                        : StripAndLowerInto(converted_, place.bytes, ascii);
  return convertible;
}

ChangeWordReader::Status ChangeWordReader::Next() {
  for (;;) {
    if (failed_) return Fail(error_);
    const bool open = static_cast<bool>(decide_);
    std::string_view line;
    int read_code = 0;
    if (!lines_->NextLineView(line, line_bytes_, read_code)) {
      word_ = {};
      return Status::kEnd;
    }
    if (read_code != 0) return Fail(read_code);
    // Blank lines and repeats leave previous_ alone, so the next line reuses this same place.
    Place& place = places_[1 - previous_];
    bool convertible = true;
    if (open) {
      bool ascii = false;
      place.length = StripAndLowerInto(line.substr(0, kLineCharacters), place.bytes, ascii);
      if (!ascii) {
        // Moved out and cleared before the call, so the question is asked once even when it ends
        // in an error.
        const Decision decide = std::move(decide_);
        decide_ = nullptr;
        if (const int code = decide(encoding_); code != 0) return Fail(code);
        line_bytes_ = LineBytes(encoding_, false);
        // For code page 865 the word made above already stands. Any other encoding makes it again
        // from the same line, which was read at the UTF-8 length and so was not cut too short.
        if (encoding_ != Encoding::kCodePage865) convertible = MakeWord(line, encoding_, place);
      }
    } else {
      convertible = MakeWord(line, encoding_, place);
    }
    first_line_ = false;
    // A line that strips to nothing is not a word and does not break a repeat: "cat", a blank line
    // and "cat" count once.
    if (place.length == 0) continue;
    // The last condition below holds when both words were kept (true against false) or both
    // skipped (false against true). Before the first word the other place has length 0, which no
    // word reaching this point matches.
    const Place& before = places_[previous_];
    // A skipped word and a kept one may read alike without being one word.
    if (place.length == before.length && SameBytes(place.bytes, before.bytes, place.length) &&
        convertible != previous_skipped_)
      continue;
    if (words_ == 0) first_word_ = Edge{std::string(place.bytes, place.length), !convertible};
    ++words_;
    previous_ = 1 - previous_;
    previous_skipped_ = !convertible;
    if (convertible) {
      word_ = std::string_view(place.bytes, place.length);
      return Status::kWord;
    }
    // The skipped word stays the one a repeat is tested against.
    ++skipped_;
  }
}

}  // namespace dictionary_change

#include "dictionary_change/change_word_reader.h"

#include <utility>

#include "dictionary_change/word_normalisation.h"

namespace dictionary_change {
namespace {

// A UTF-8 character takes at most four bytes; the first line may carry a
// byte-order mark in front.
constexpr std::size_t kUtf8LineBytes = 4 * kLineCharacters + kByteOrderMark.size();

}  // namespace

ChangeWordReader::Status ChangeWordReader::Next() {
  std::swap(previous_, current_);  // current is set again before it returns
  for (;;) {
    if (failed_ || lines_->AtEnd()) {
      buffers_[current_].clear();
      return failed_ ? Status::kError : Status::kEnd;
    }
    std::string& text = buffers_[line_];
    bool convertible = true;
    if (encoding_ == Encoding::kCodePage865) {
      error_ = lines_->ReadLine(text, kLineCharacters);
    } else {
      error_ = lines_->ReadLine(raw_, encoding_ == Encoding::kUtf8 ? kUtf8LineBytes : kLineCharacters);
      std::string_view line = raw_;
      if (first_line_ && encoding_ == Encoding::kUtf8 && line.substr(0, kByteOrderMark.size()) == kByteOrderMark)
        line.remove_prefix(kByteOrderMark.size());
      text.clear();
      convertible = AppendCodePage865(line, encoding_, kLineCharacters, text);
    }
    first_line_ = false;
    if (error_ != 0) {
      failed_ = true;
      buffers_[current_].clear();
      return Status::kError;
    }
    StripAndLowerInPlace(text);
    if (text.empty()) continue;
    // A skipped word and a kept one may read alike without being one word.
    if (text == buffers_[previous_] && convertible != previous_skipped_) continue;
    ++words_;
    std::swap(current_, line_);
    previous_skipped_ = !convertible;
    if (convertible) return Status::kWord;
    ++skipped_;
    // The skipped word stays the one a repeat is tested against.
    std::swap(previous_, current_);
  }
}

}  // namespace dictionary_change

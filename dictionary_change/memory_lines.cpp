/*
 * Cuts a text in memory into lines by moving one position forward; the views it hands out point
 * into the caller's bytes, which must outlive them.
 */
#include "dictionary_change/memory_lines.h"

#include <algorithm>

namespace dictionary_change {
namespace {

constexpr char kEndOfText = 26;

}  // namespace

bool MemoryLines::AtEnd() { return at_ >= bytes_.size() || (ends_text_ && bytes_[at_] == kEndOfText); }

int MemoryLines::ReadLineView(std::string_view& line, std::size_t max_bytes) {
  // Lines are short: a plain scan beats a search for any of three bytes.
  std::size_t stop = at_;
  while (stop < bytes_.size() && bytes_[stop] != '\n' && bytes_[stop] != '\r' && bytes_[stop] != kEndOfText) ++stop;
  line = bytes_.substr(at_, std::min(stop - at_, max_bytes));
  // The position passes the whole line, so what exceeds max_bytes is dropped: "abcdef" read with 4
  // gives "abcd".
  at_ = stop;
  // A byte 26 that ends the text is not stepped over, which keeps AtEnd true.
  if (at_ < bytes_.size() && (!ends_text_ || bytes_[at_] != kEndOfText)) {
    if (bytes_[at_] == '\r' && at_ + 1 < bytes_.size() && bytes_[at_ + 1] == '\n') ++at_;
    ++at_;
  }
  return 0;
}

int MemoryLines::ReadLine(std::string& line, std::size_t max_bytes) {
  std::string_view view;
  const int code = ReadLineView(view, max_bytes);
  line.assign(view);
  return code;
}

}  // namespace dictionary_change

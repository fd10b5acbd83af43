/*
 * Cuts a file's bytes into lines inside one growing buffer. Next looks for a line end in what is
 * buffered and calls Fill only when that does not settle the answer, so a line that has arrived
 * never waits for more input. The views it hands out point into the buffer, which Fill shifts and
 * resizes; that is why they last only until the next call.
 */
#include "ispell_pipe/pipe_input.h"

namespace dictionary_tool {
namespace {

constexpr std::size_t kReadSize = std::size_t{1} << 16;

}  // namespace

bool PipeInput::Fill() {
  if (ended_) return false;
  if (begin_ > 0) {
    // Drops what was already handed over; scanned_ counts from begin_, so it stays right after the
    // shift.
    buffer_.erase(0, begin_);
    begin_ = 0;
  }
  const std::size_t used = buffer_.size();
  buffer_.resize(used + kReadSize);
  const std::size_t got = file_.ReadSome(buffer_.data() + used, kReadSize);
  buffer_.resize(used + got);
  // Zero bytes may mean the end or an error; Next asks the file which.
  if (got == 0) ended_ = true;
  return got != 0;
}

// After the last blank of the first max_line_ bytes; else after the last
// ASCII byte (no character of UTF-8 is cut); else at the limit.
std::size_t PipeInput::PieceEnd() const {
  // Needs at least max_line_ bytes after begin_, which Next has checked before the call.
  const std::string_view head(buffer_.data() + begin_, max_line_);
  // The blank stays with the piece: at limit 10, "abc def ghi jkl" has its last blank at 7 and
  // gives the 8 bytes "abc def ".
  if (const std::size_t blank = head.find_last_of(" \t"); blank != std::string_view::npos) return begin_ + blank + 1;
  for (std::size_t i = head.size(); i > 0; --i)
    if (static_cast<unsigned char>(head[i - 1]) < 0x80) return begin_ + i;
  return begin_ + max_line_;
}

PipeInput::Got PipeInput::Next(std::string_view& line) {
  bool overlong = false;
  for (;;) {
    const std::size_t lf = buffer_.find('\n', begin_ + scanned_);
    // The one byte extra leaves room for a CR: at limit 10, eleven bytes before the LF still come
    // whole, twelve are cut.
    if (pieces_ && (lf == std::string::npos ? buffer_.size() : lf) - begin_ > max_line_ + 1) {
      const std::size_t end = PieceEnd();
      line = std::string_view(buffer_.data() + begin_, end - begin_);
      begin_ = end;
      scanned_ = 0;
      return Got::kLine;
    }
    if (lf != std::string::npos) {
      std::string_view found(buffer_.data() + begin_, lf - begin_);
      begin_ = lf + 1;
      scanned_ = 0;
      if (overlong || found.size() > max_line_ + 1) return Got::kOverlong;
      if (!found.empty() && found.back() == '\r') found.remove_suffix(1);
      if (found.size() > max_line_ && !pieces_) return Got::kOverlong;
      line = found;
      return Got::kLine;
    }
    if (buffer_.size() - begin_ > max_line_ + 1) {
      // Too long already: what came so far is let go.
      overlong = true;
      // Lets the next Fill erase these bytes, so an endless line does not grow the buffer.
      begin_ = buffer_.size();
    }
    // The next search starts at the new bytes instead of going over the old ones again.
    scanned_ = buffer_.size() - begin_;
    if (!Fill()) {
      if (file_.Error() != 0) return Got::kError;
      scanned_ = 0;
      if (overlong) {
        begin_ = buffer_.size();
        return Got::kOverlong;
      }
      if (begin_ == buffer_.size()) return Got::kEnd;
      // The last line had no LF; it is handed over once, and the next call reports the end.
      line = std::string_view(buffer_.data() + begin_, buffer_.size() - begin_);
      begin_ = buffer_.size();
      if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
      if (line.size() > max_line_ && !pieces_) return Got::kOverlong;
      return Got::kLine;
    }
  }
}

}  // namespace dictionary_tool

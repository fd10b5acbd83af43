// Buffered block transfer over a File. The writer keeps the first failure it
// meets and reports it at that call and at every later one, so a caller that
// checks only Close still learns that bytes were lost.
#include <algorithm>
#include <cerrno>
#include <cstring>

#include "pc/files.h"

namespace pc {

BufferedWriter::BufferedWriter(File& file, std::size_t capacity)
    : file_(file), buffer_(std::max<std::size_t>(capacity, 1)) {}

BufferedWriter::~BufferedWriter() = default;

int BufferedWriter::Append(const void* data, std::size_t count) {
  if (error_ != 0) return error_;
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  if (count >= buffer_.size()) {
    // Large blocks go straight through, after what is already waiting.
    if (Flush() != 0) return error_;
    if (file_.Write(bytes, count) != count) error_ = file_.Error() != 0 ? file_.Error() : EIO;
    return error_;
  }
  while (count > 0) {
    std::size_t room = buffer_.size() - used_;
    std::size_t take = std::min(room, count);
    std::memcpy(buffer_.data() + used_, bytes, take);
    used_ += take;
    bytes += take;
    count -= take;
    if (used_ == buffer_.size() && Flush() != 0) return error_;
  }
  return 0;
}

int BufferedWriter::Flush() {
  if (error_ != 0) return error_;
  if (used_ == 0) return 0;
  std::size_t moved = file_.Write(buffer_.data(), used_);
  if (moved != used_) error_ = file_.Error() != 0 ? file_.Error() : EIO;
  used_ = 0;
  return error_;
}

int BufferedWriter::Close() {
  int flushed = Flush();
  int closed = file_.Close();
  if (error_ == 0) error_ = closed;
  return flushed != 0 ? flushed : error_;
}

BufferedReader::BufferedReader(File& file, std::size_t capacity)
    : file_(file), buffer_(std::max<std::size_t>(capacity, 1)) {}

bool BufferedReader::Fill() {
  if (eof_ || error_ != 0) return false;
  begin_ = 0;
  end_ = file_.Read(buffer_.data(), buffer_.size());
  if (end_ < buffer_.size()) {
    if (file_.Error() != 0) error_ = file_.Error();
    else eof_ = true;
  }
  return end_ > 0;
}

std::size_t BufferedReader::Read(void* data, std::size_t count) {
  auto* bytes = static_cast<std::uint8_t*>(data);
  std::size_t delivered = 0;
  while (delivered < count) {
    if (begin_ == end_ && !Fill()) break;
    std::size_t take = std::min(end_ - begin_, count - delivered);
    std::memcpy(bytes + delivered, buffer_.data() + begin_, take);
    begin_ += take;
    delivered += take;
  }
  return delivered;
}

bool BufferedReader::AtEnd() {
  if (begin_ < end_) return false;
  return !Fill();
}

}  // namespace pc

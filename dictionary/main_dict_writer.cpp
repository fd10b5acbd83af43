#include "dictionary/main_dict_writer.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstring>
#include <limits>
#include <utility>

#include "dictionary/byte_runs.h"
#include "dictionary/complete_name.h"
#include "dictionary/word_coding.h"
#include "pc/memory.h"

namespace dictionary {

MainDictWriter::~MainDictWriter() { ReleaseDirectory(); }

void MainDictWriter::ReleaseDirectory() {
  if (directory_ != nullptr) pc::Release(directory_, kMainDataOffset);
  directory_ = nullptr;
}

// Memory first: a writer that cannot start leaves the file as it was.
bool MainDictWriter::Prepare(std::string_view name) {
  if (file_.IsOpen()) {
    file_.Close();
    ReleaseDirectory();
  }
  given_name_ = name;
  name_ = CompleteName(name);
  finished_ = true;
  io_code_ = 0;
  write_error_.reset();
  buffer_.resize(kMainWriteBufferSize);
  directory_ = static_cast<std::uint8_t*>(pc::Allocate(kMainDataOffset));
  return directory_ != nullptr;
}

bool MainDictWriter::Create(std::string_view name) {
  if (!Prepare(name)) return false;
  io_code_ = file_.Create(name_);
  if (io_code_ != 0) {
    ReleaseDirectory();
    return false;
  }
  return Start();
}

bool MainDictWriter::Create(pc::File&& created, std::string_view error_name) {
  if (!Prepare(created.Name())) return false;
  if (!error_name.empty()) given_name_ = error_name;
  file_ = std::move(created);
  return Start();
}

bool MainDictWriter::Start() {
  std::memset(directory_, 0, kMainDataOffset);
  std::memset(directory_, ' ', kMainHeaderSize);
  directory_[0] = static_cast<std::uint8_t>(kMainHeaderText.size());
  std::memcpy(directory_ + 1, kMainHeaderText.data(), kMainHeaderText.size());
  directory_[kMainHeaderSize - 1] = kMainHeaderEndMark;
  current_bin_ = -1;
  position_ = 0;
  bytes_written_ = 0;
  previous_length_ = 0;
  word_count_ = 0;
  finished_ = false;
  // The placeholder goes out at once, so that a file that cannot take it is
  // refused before any work is done.
  WriteTested(directory_, kMainDataOffset);
  return !write_error_;
}

void MainDictWriter::KeepWriteError(int io_code) {
  finished_ = true;
  position_ = 0;
  if (!write_error_) write_error_ = EngineError::Write(given_name_, io_code);
}

void MainDictWriter::WriteTested(const void* data, std::size_t count) {
  const std::size_t written = file_.Write(data, count);
  io_code_ = file_.Error();
  bytes_written_ += written;
  if (io_code_ != 0 || written != count) KeepWriteError(io_code_);
}

void MainDictWriter::WriteBuffer() {
  const std::size_t count = position_;
  position_ = 0;
  if (count > 0) WriteTested(buffer_.data(), count);
}

AddResult MainDictWriter::AddWord(int bin, std::string_view coded_form, std::size_t readable) {
  if (!file_.IsOpen() || finished_) return AddResult::kNotOpen;
  const auto* form = reinterpret_cast<const std::uint8_t*>(coded_form.data());
  const std::size_t length = coded_form.size();
  const bool wide = std::endian::native == std::endian::little && readable >= kWideReadable;
  // One look at the word before tells a repeat, the order and the bytes the
  // record can take over.
  const std::size_t common = std::min(length, previous_length_);
  // Coded forms share long heads with the word before: compared eight bytes
  // at a time, the usual short one in a single step.
  std::size_t same = 0;
  if (wide && common <= 8) {
    std::uint64_t x = 0, y = 0;
    std::memcpy(&x, form, sizeof x);
    std::memcpy(&y, previous_, sizeof y);
    std::uint64_t differ = x ^ y;
    if (common < 8) differ &= (std::uint64_t{1} << (8 * common)) - 1;
    same = differ == 0 ? common : static_cast<std::size_t>(std::countr_zero(differ)) / 8;
  } else {
    same = CommonPrefix(form, previous_, common);
  }
  if (same == length && same == previous_length_) return AddResult::kRepeated;
  if (length > kMaxStoredCodedLength) return AddResult::kTooLong;
  if (length == 0) return AddResult::kEmpty;
  const bool below = same == common ? length < previous_length_ : form[same] < previous_[same];
  if (bin < 0 || bin >= kBinCount || bin < current_bin_ || (bin == current_bin_ && below))
    return AddResult::kOutOfOrder;
  std::size_t shared = std::min(same, kMaxSharedPrefix);
  if (bin != current_bin_) {
    previous_length_ = 0;
    shared = 0;
    // Ends the chain before; ahead of the first chain it is the lone zero byte.
    if (bin != 0) PutByte(0);
    if (write_error_) return AddResult::kWriteFailed;
    const std::uint64_t offset = bytes_written_ + position_;
    if (offset > std::numeric_limits<std::uint32_t>::max()) {
      KeepWriteError(EFBIG);
      return AddResult::kWriteFailed;
    }
    StoreOffset(directory_ + kDirectoryOffset + 4 * static_cast<std::size_t>(bin),
                static_cast<std::uint32_t>(offset));
  }
  ++word_count_;
  // The whole record in one step: the buffer always has room for one after
  // a write.
  const std::size_t stored = length - shared;
  if (buffer_.size() - position_ < 1 + stored) {
    WriteBuffer();
    if (write_error_) return AddResult::kWriteFailed;
  }
  std::uint8_t* out = buffer_.data() + position_;
  out[0] = static_cast<std::uint8_t>(shared * 32 + stored);
  if (wide && buffer_.size() - position_ >= 1 + kPreviousRoom) {
    // Fixed moves: the bytes past the form's end land past the record, where
    // the next record or nothing goes.
    std::memcpy(out + 1, form + shared, kPreviousRoom);
    std::memcpy(previous_, form, kPreviousRoom);
  } else {
    CopyBytes(out + 1, form + shared, stored);
    CopyBytes(previous_, form, length);
  }
  position_ += 1 + stored;
  previous_length_ = length;
  current_bin_ = bin;
  return AddResult::kAdded;
}

AddResult MainDictWriter::AddChain(int bin, std::string_view records, std::uint32_t words,
                                  std::string_view last_form) {
  if (!file_.IsOpen() || finished_) return AddResult::kNotOpen;
  if (records.empty() || words == 0 || last_form.empty()) return AddResult::kEmpty;
  if (last_form.size() > kMaxStoredCodedLength) return AddResult::kTooLong;
  if (bin < 0 || bin >= kBinCount || bin <= current_bin_) return AddResult::kOutOfOrder;
  if (bin != 0) PutByte(0);
  if (write_error_) return AddResult::kWriteFailed;
  const std::uint64_t offset = bytes_written_ + position_;
  if (offset > std::numeric_limits<std::uint32_t>::max()) {
    KeepWriteError(EFBIG);
    return AddResult::kWriteFailed;
  }
  StoreOffset(directory_ + kDirectoryOffset + 4 * static_cast<std::size_t>(bin), static_cast<std::uint32_t>(offset));
  word_count_ += words;
  const auto* from = reinterpret_cast<const std::uint8_t*>(records.data());
  std::size_t left = records.size();
  while (left > 0) {
    if (position_ == buffer_.size()) {
      WriteBuffer();
      if (write_error_) return AddResult::kWriteFailed;
    }
    const std::size_t n = std::min(left, buffer_.size() - position_);
    std::memcpy(buffer_.data() + position_, from, n);
    position_ += n;
    from += n;
    left -= n;
  }
  CopyBytes(previous_, reinterpret_cast<const std::uint8_t*>(last_form.data()), last_form.size());
  previous_length_ = last_form.size();
  current_bin_ = bin;
  return AddResult::kAdded;
}

bool MainDictWriter::Finish() {
  if (!file_.IsOpen() || finished_) return !write_error_;
  PutByte(0);  // ends the last chain; without words the data area's only byte
  WriteBuffer();
  if (write_error_) return false;
  // Only now, with every chain byte in the file, back to the directory.
  io_code_ = file_.Seek(0);
  if (io_code_ != 0) {
    KeepWriteError(io_code_);
    return false;
  }
  const std::size_t written = file_.Write(directory_, kMainDataOffset);
  io_code_ = file_.Error();
  if (io_code_ != 0 || written != kMainDataOffset) {
    KeepWriteError(io_code_);
    return false;
  }
  finished_ = true;
  return true;
}

pc::File MainDictWriter::Release() {
  finished_ = true;
  ReleaseDirectory();
  return std::move(file_);
}

bool MainDictWriter::Close() {
  if (file_.IsOpen()) {
    io_code_ = file_.Close();
    if (io_code_ != 0) KeepWriteError(io_code_);
  }
  finished_ = true;
  ReleaseDirectory();
  return !write_error_;
}

}  // namespace dictionary

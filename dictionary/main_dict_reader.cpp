#include "dictionary/main_dict_reader.h"

#include <cstring>
#include <utility>

#include "dictionary/complete_name.h"
#include "pc/memory.h"

namespace dictionary {
namespace {

constexpr std::size_t kReadAheadSize = std::size_t{64} * 1024;

}  // namespace

MainDictReader::~MainDictReader() { ReleaseDirectory(); }

void MainDictReader::ReleaseDirectory() {
  if (directory_ != nullptr) pc::Release(directory_, kMainDataOffset);
  directory_ = nullptr;
}

bool MainDictReader::Open(std::string_view name) {
  pc::File file;
  const int code = file.Open(CompleteName(name), pc::OpenMode::kRead);
  if (code != 0) {
    if (file_.IsOpen()) Close();
    name_ = CompleteName(name);
    io_code_ = code;
    at_end_ = true;
    return false;
  }
  return Open(std::move(file), name);
}

bool MainDictReader::Open(pc::File file, std::string_view name) {
  if (file_.IsOpen()) Close();
  name_ = CompleteName(name);
  at_end_ = true;
  file_ = std::move(file);
  io_code_ = file_.Seek(0);
  if (io_code_ != 0) {
    file_.Close();
    return false;
  }
  directory_ = static_cast<std::uint8_t*>(pc::Allocate(kMainDataOffset));
  if (directory_ == nullptr) {
    io_code_ = 0;
    file_.Close();
    return false;
  }
  const std::size_t got = file_.Read(directory_, kMainDataOffset);
  io_code_ = file_.Error();
  std::memset(directory_ + got, 0, kMainDataOffset - got);
  ClearUnusableEntries(directory_, kDirectoryOffset, kDirectoryEntries, got, kMainDataOffset);
  current_bin_ = -1;
  block_.resize(kReadAheadSize);
  block_start_ = 0;
  block_size_ = position_ = 0;
  pending_error_ = 0;
  next_bin_ = true;
  at_end_ = false;
  coded_length_ = word_length_ = 0;
  word_count_ = 0;
  return true;
}

// The next block of the file, right after the one at hand.
void MainDictReader::LoadBlock() {
  block_start_ += block_size_;
  position_ = 0;
  if (pending_error_ != 0) {
    block_size_ = 0;
    io_code_ = pending_error_;
    return;
  }
  block_size_ = file_.Read(block_.data(), block_.size());
  io_code_ = file_.Error();
  // Bytes that came before a failure are still the file's: the failure counts
  // when the reader needs what lies past them.
  if (io_code_ != 0 && block_size_ > 0) {
    pending_error_ = io_code_;
    io_code_ = 0;
  }
}

void MainDictReader::StartChain(std::uint32_t offset) {
  if (block_size_ > 0 && offset >= block_start_ && offset - block_start_ < block_size_) {
    position_ = static_cast<std::size_t>(offset - block_start_);
    io_code_ = 0;
    return;
  }
  io_code_ = file_.Seek(offset);
  block_start_ = offset;
  block_size_ = position_ = 0;
  pending_error_ = 0;
  if (io_code_ == 0) LoadBlock();
}

bool MainDictReader::FetchByte(std::uint8_t& byte) {
  if (at_end_) return false;
  if (next_bin_) {
    next_bin_ = false;
    do {
      ++current_bin_;
    } while (current_bin_ < static_cast<int>(kDirectoryEntries) && ChainOffset(current_bin_) == 0);
    if (current_bin_ >= static_cast<int>(kDirectoryEntries)) {
      at_end_ = next_bin_ = true;
      return false;
    }
    StartChain(ChainOffset(current_bin_));
  } else if (position_ >= block_size_) {
    LoadBlock();
  }
  if (block_size_ == 0 || io_code_ != 0) {
    at_end_ = next_bin_ = true;
    return false;
  }
  byte = block_[position_++];
  return true;
}

bool MainDictReader::ReadRecord() {
  std::uint8_t control = 0;
  if (!FetchByte(control)) return false;
  const auto [k_stored, n] = SplitControl(control);
  std::size_t k = k_stored;
  if (n == 0) return false;
  std::uint8_t record[kMaxStoredCodedLength];
  for (std::size_t i = 0; i < n; ++i)
    if (!FetchByte(record[i])) return false;  // cut short by the end of the file
  // A damaged count can only take over what the word before has.
  if (k > coded_length_) k = coded_length_;
  std::memcpy(coded_ + k, record, n);
  coded_length_ = k + n;
  word_length_ = DecodeWord(coded_, coded_length_, word_);
  return true;
}

bool MainDictReader::NextWord() {
  // A chain ends at a record without bytes; an empty chain, which only a
  // damaged file has, moves on to the next bin at once.
  while (!at_end_) {
    if (ReadRecord()) {
      ++word_count_;
      return true;
    }
    if (!at_end_) next_bin_ = true;
  }
  return false;
}

int MainDictReader::Close() {
  at_end_ = true;
  int code = 0;
  if (file_.IsOpen()) code = io_code_ = file_.Close();
  ReleaseDirectory();
  return code;
}

}  // namespace dictionary

#include "maintenance/record_reader.h"

#include <cstring>

namespace maintenance {

RecordReader::RecordReader(pc::File& file, std::size_t block_size) : file_(file), block_(block_size) {}

bool RecordReader::Fill() {
  if (eof_ || error_ != 0) return false;
  // What is left of the block, a record begun, moves to its front.
  const std::size_t left = end_ - begin_;
  if (left > 0 && begin_ > 0) std::memmove(block_.data(), block_.data() + begin_, left);
  begin_ = 0;
  end_ = left;
  const std::size_t got = file_.Read(block_.data() + end_, block_.size() - end_);
  error_ = file_.Error();
  if (got == 0) eof_ = true;
  end_ += got;
  return got > 0 && error_ == 0;
}

bool RecordReader::AtEnd() {
  if (begin_ < end_) return false;
  return !Fill();
}

const std::uint8_t* RecordReader::Next() {
  // Most records lie whole in the block.
  if (begin_ < end_) {
    const std::uint8_t* record = block_.data() + begin_;
    if (end_ - begin_ > record[0]) {
      begin_ += std::size_t{record[0]} + 1;
      return record;
    }
  }
  if (begin_ == end_ && !Fill()) return nullptr;
  std::size_t need = std::size_t{block_[begin_]} + 1;
  while (end_ - begin_ < need) {
    if (!Fill()) {  // cut short, or the read failed: the rest is no record
      begin_ = end_;
      return nullptr;
    }
    need = std::size_t{block_[begin_]} + 1;
  }
  const std::uint8_t* record = block_.data() + begin_;
  begin_ += need;
  return record;
}

std::span<const std::uint8_t> RecordReader::NextRun() {
  if (begin_ == end_ && !Fill()) return {};
  std::size_t at = begin_;
  while (end_ - at > block_[at]) {
    at += std::size_t{block_[at]} + 1;
    if (at == end_) break;
  }
  if (at == begin_) {  // the block ends inside the first record
    const std::uint8_t* record = Next();
    if (record == nullptr) return {};
    return {record, std::size_t{record[0]} + 1};
  }
  const std::span<const std::uint8_t> run(block_.data() + begin_, at - begin_);
  begin_ = at;
  return run;
}

}  // namespace maintenance

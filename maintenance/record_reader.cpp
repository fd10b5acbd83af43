#include "maintenance/record_reader.h"

#include <cstring>

namespace maintenance {

RecordReader::RecordReader(pc::File& file, std::size_t block_size)
    : file_(file), block_size_(block_size), blocks_(2 * block_size), block_(blocks_.data()) {}

bool RecordReader::Fill() {
  if (eof_ || error_ != 0) return false;
  // What is left of the block moves to the front of the other one, or of
  // this one when the fill before has already turned.
  std::uint8_t* to = block_;
  if (!turned_) {
    to = block_ == blocks_.data() ? blocks_.data() + block_size_ : blocks_.data();
    turned_ = true;
  }
  const std::size_t left = end_ - begin_;
  if (left > 0 && to != block_ + begin_) std::memmove(to, block_ + begin_, left);
  block_ = to;
  begin_ = 0;
  end_ = left;
  const std::size_t got = file_.Read(block_ + end_, block_size_ - end_);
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
    const std::uint8_t* record = block_ + begin_;
    if (end_ - begin_ > record[0]) {
      begin_ += std::size_t{record[0]} + 1;
      turned_ = false;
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
  const std::uint8_t* record = block_ + begin_;
  begin_ += need;
  turned_ = false;
  return record;
}

}  // namespace maintenance

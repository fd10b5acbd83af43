// Sort records read back from a work file or the sorted word list: a length
// byte and that many bytes each, taken from large blocks of the file.
#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "pc/files.h"

namespace maintenance {

class RecordReader {
 public:
  // block_size must hold the longest record, 256 bytes.
  explicit RecordReader(pc::File& file, std::size_t block_size = std::size_t{64} * 1024);
  // The next record (length byte first); nullptr at the end of the file, on
  // a read error (Error tells) or when the file ends inside a record. Valid
  // until the next call: a caller that keeps a record copies it.
  const std::uint8_t* Next();
  // The records Next would give next, as many as the block holds whole, one
  // after another; empty where Next gives nullptr.
  std::span<const std::uint8_t> NextRun();
  bool AtEnd();  // no byte left, or an error
  int Error() const { return error_; }

 private:
  bool Fill();
  pc::File& file_;
  std::vector<std::uint8_t> block_;
  std::size_t begin_ = 0, end_ = 0;
  int error_ = 0;
  bool eof_ = false;
};

}  // namespace maintenance

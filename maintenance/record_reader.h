// Sort records read back from a work file or the sorted word list: a length
// byte and that many bytes each, taken from large blocks of the file.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "pc/files.h"

namespace maintenance {

class RecordReader {
 public:
  explicit RecordReader(pc::File& file, std::size_t block_size = std::size_t{64} * 1024);
  // The next record (length byte first); nullptr at the end of the file, on
  // a read error (Error tells) or when the file ends inside a record. A
  // record stays valid until the call after the next one: the record before
  // the current one is still where it was, so that the two can be compared
  // without a copy.
  const std::uint8_t* Next();
  bool AtEnd();  // no byte left, or an error
  int Error() const { return error_; }

 private:
  bool Fill();
  pc::File& file_;
  std::size_t block_size_;
  // Two blocks, read in turns: a fill that goes on in the other block leaves
  // the records of the one before as they were.
  std::vector<std::uint8_t> blocks_;
  std::uint8_t* block_;  // the one being read
  std::size_t begin_ = 0, end_ = 0;
  // A fill went on in the other block since the last record was given: the
  // fills that follow before the next one keep to this block.
  bool turned_ = false;
  int error_ = 0;
  bool eof_ = false;
};

}  // namespace maintenance

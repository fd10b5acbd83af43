/*
 * Turns the chains of the bins into one stream of words, read through a block buffer. NextWord has
 * Fetch take a byte at a time until a terminal byte or the end, then Decode builds the word on top
 * of the one before, so words can only be had in order. Fetch also looks one byte ahead to learn
 * whether the chain goes on. Running out of bytes and read errors both lead to SetEnd, which stops
 * NextWord's loop as well.
 */
#include "dictionary/aux_dict_reader.h"

#include <cstring>

#include "dictionary/complete_name.h"
#include "dictionary/main_dict_format.h"

namespace dictionary {

bool AuxDictReader::Open(std::string_view name) {
  if (file_.IsOpen()) Close();
  name_ = CompleteName(name);
  // Set before the open, so that a failed one leaves a reader that gives only the end marker.
  at_end_ = true;
  marker_ = true;
  io_code_ = file_.Open(name_, pc::OpenMode::kRead);
  if (io_code_ != 0) return false;
  const std::size_t got = file_.Read(header_, kAuxHeaderSize);
  io_code_ = file_.Error();
  // A header read only in part would pass for one with empty bins.
  if (io_code_ != 0) {
    file_.Close();
    return false;
  }
  std::memset(header_ + got, 0, kAuxHeaderSize - got);
  ClearUnusableEntries(header_, kAuxDirectoryOffset, kAuxDirectoryEntries, got, kAuxHeaderSize);
  current_bin_ = -1;
  block_size_ = position_ = 0;
  next_bin_ = end_of_word_ = true;
  at_end_ = false;
  raw_length_ = word_length_ = 0;
  word_count_ = 0;
  return true;
}

std::uint32_t AuxDictReader::ChainOffset(int bin) const {
  return LoadOffset(header_ + kAuxDirectoryOffset + 4 * static_cast<std::size_t>(bin));
}

void AuxDictReader::LoadBlock() {
  block_size_ = file_.Read(block_, kAuxBlockSize);
  io_code_ = file_.Error();
  position_ = 0;
}

void AuxDictReader::Fetch() {
  if (at_end_) return;
  if (next_bin_) {
    next_bin_ = false;
    do {
      ++current_bin_;
    } while (current_bin_ < static_cast<int>(kAuxDirectoryEntries) && ChainOffset(current_bin_) == 0);
    if (current_bin_ >= static_cast<int>(kAuxDirectoryEntries)) {
      SetEnd();
      return;
    }
    io_code_ = file_.Seek(ChainOffset(current_bin_));
    if (io_code_ == 0) {
      LoadBlock();
    } else {
      block_size_ = position_ = 0;
    }
  } else if (position_ >= block_size_) {
    LoadBlock();
  }
  if (block_size_ == 0 || io_code_ != 0) {
    SetEnd();
    return;
  }
  const std::uint8_t byte = block_[position_++];
  // Bytes past the fiftieth are read but not kept. The terminal byte is then dropped too, and
  // Decode, finding a letter last, gives the end marker.
  if (raw_length_ < kMaxWordLength) raw_[raw_length_++] = byte;
  if (byte < 16) end_of_word_ = true;
  // The byte after a terminal byte tells whether the chain ends here.
  if (position_ >= block_size_) {
    LoadBlock();
    // A word just finished is not lost here: its bytes are in raw_, and NextWord still decodes
    // them after SetEnd.
    if (block_size_ == 0 || io_code_ != 0) {
      SetEnd();
      return;
    }
  }
  if (end_of_word_ && block_[position_] == 0) next_bin_ = true;
}

void AuxDictReader::Decode() {
  if (raw_length_ == 0 || raw_[raw_length_ - 1] >= 16) {
    marker_ = true;  // the file ended inside a word
    return;
  }
  std::size_t keep = raw_[raw_length_ - 1];
  // A damaged count can only take over what the word before has.
  if (keep > word_length_) keep = word_length_;
  // Setting the length is all it takes to keep the prefix: after "bee", 6E 03 keeps 3 characters
  // and puts the n behind them.
  word_length_ = keep;
  for (std::size_t i = 0; i + 1 < raw_length_; ++i) {
    const std::uint8_t c = raw_[i];
    const int copies = c < 128 ? 1 : 2;
    const char letter = static_cast<char>(c < 128 ? c : c - 128);
    for (int j = 0; j < copies && word_length_ < kMaxWordLength; ++j) word_[word_length_++] = letter;
  }
  marker_ = word_length_ == 0;
}

std::string_view AuxDictReader::NextWord() {
  if (at_end_) {
    marker_ = true;
    return kEndMarker;
  }
  end_of_word_ = false;
  raw_length_ = 0;
  while (!end_of_word_) Fetch();
  Decode();
  if (!marker_) ++word_count_;
  return CurrentWord();
}

int AuxDictReader::Close() {
  at_end_ = true;
  marker_ = true;
  int code = 0;
  // With no file open this returns 0 and leaves io_code_ as it was.
  if (file_.IsOpen()) code = io_code_ = file_.Close();
  return code;
}

}  // namespace dictionary

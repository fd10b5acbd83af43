// Reads a main dictionary in file order: bin by bin, each chain from its start.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "dictionary/main_dict_format.h"
#include "dictionary/word_coding.h"
#include "pc/files.h"

namespace dictionary {

class MainDictReader {
 public:
  MainDictReader() = default;
  MainDictReader(const MainDictReader&) = delete;
  MainDictReader& operator=(const MainDictReader&) = delete;
  ~MainDictReader();

  // False when the file cannot be opened (IoCode tells why) or memory for the
  // directory is short (IoCode 0). Until a successful Open the reader is at
  // its end.
  bool Open(std::string_view name);
  // The same for a file already open (read from its start): a lock held
  // through its descriptor stays with the reader.
  bool Open(pc::File file, std::string_view name);
  // True when a word was delivered; otherwise the reader is at its end and
  // stays there.
  bool NextWord();
  bool AtEnd() const { return at_end_; }
  // The word last delivered, coded and decoded.
  std::string_view CodedForm() const {
    return {reinterpret_cast<const char*>(coded_), coded_length_};
  }
  std::string_view CurrentWord() const { return {word_, word_length_}; }
  std::uint32_t WordCount() const { return word_count_; }
  int IoCode() const { return io_code_; }
  const std::string& Name() const { return name_; }
  // No more words, for a run that goes on without an old dictionary.
  void MarkExhausted() { at_end_ = true; }
  // Closes the file and gives the directory back; 0 or the close's error number.
  int Close();

 private:
  std::uint32_t ChainOffset(int bin) const { return LoadOffset(directory_ + kDirectoryOffset + 4 * static_cast<std::size_t>(bin)); }
  bool FetchByte(std::uint8_t& byte);
  void StartChain(std::uint32_t offset);
  void LoadBlock();
  bool ReadRecord();
  void ReleaseDirectory();

  pc::File file_;
  std::string name_;
  int io_code_ = 0;
  std::uint8_t* directory_ = nullptr;  // header and directory as read
  int current_bin_ = -1;
  // The chains are read ahead in large blocks; a chain that starts inside the
  // block at hand is taken from it without going back to the file.
  std::vector<std::uint8_t> block_;
  std::uint64_t block_start_ = 0;  // the file offset of the block's first byte
  std::size_t block_size_ = 0;
  std::size_t position_ = 0;
  int pending_error_ = 0;  // met by a read that still gave bytes: after them
  bool next_bin_ = true;
  bool at_end_ = true;
  std::uint8_t coded_[kMaxSharedPrefix + kMaxStoredCodedLength] = {};
  std::size_t coded_length_ = 0;
  char word_[kMaxWordLength] = {};
  std::size_t word_length_ = 0;
  std::uint32_t word_count_ = 0;
};

}  // namespace dictionary

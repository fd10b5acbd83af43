// Reads an auxiliary dictionary in file order: bins 0 to 480, each chain from
// its start. Words are plain letters with a doubled-letter shorthand and a
// count of characters taken over from the word before.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "dictionary/word_coding.h"
#include "pc/files.h"

namespace dictionary {

inline constexpr std::size_t kAuxHeaderSize = 3976;
inline constexpr std::size_t kAuxDirectoryOffset = 128;
inline constexpr std::size_t kAuxDirectoryEntries = 481;
inline constexpr std::size_t kAuxBlockSize = 512;
// Every word source gives this one-character word when it has no more words.
inline constexpr std::string_view kEndMarker = "\xFF";

class AuxDictReader {
 public:
  AuxDictReader() = default;
  AuxDictReader(const AuxDictReader&) = delete;
  AuxDictReader& operator=(const AuxDictReader&) = delete;

  // False when the file cannot be opened; IoCode tells why. Until a
  // successful Open the reader is at its end.
  bool Open(std::string_view name);
  // The next word becomes the current word, or the end marker once the file
  // is used up (a word that ends exactly at the end of the file comes with
  // AtEnd already true). Returns the current word.
  std::string_view NextWord();
  bool AtEnd() const { return at_end_; }
  std::string_view CurrentWord() const { return marker_ ? kEndMarker : std::string_view(word_, word_length_); }
  std::uint32_t WordCount() const { return word_count_; }
  int IoCode() const { return io_code_; }
  const std::string& Name() const { return name_; }
  // 0 or the close's error number.
  int Close();

 private:
  std::uint32_t ChainOffset(int bin) const;
  void Fetch();
  void LoadBlock();
  void SetEnd() { at_end_ = next_bin_ = end_of_word_ = true; }
  void Decode();

  pc::File file_;
  std::string name_;
  int io_code_ = 0;
  std::uint8_t header_[kAuxHeaderSize] = {};
  int current_bin_ = -1;
  std::uint8_t block_[kAuxBlockSize] = {};
  std::size_t block_size_ = 0;
  std::size_t position_ = 0;
  bool end_of_word_ = true;
  bool next_bin_ = true;
  bool at_end_ = true;
  std::uint8_t raw_[kMaxWordLength] = {};
  std::size_t raw_length_ = 0;
  // The word last decoded: the next word takes its prefix from it.
  char word_[kMaxWordLength] = {};
  std::size_t word_length_ = 0;
  bool marker_ = true;
  std::uint32_t word_count_ = 0;
};

}  // namespace dictionary

// The words of a chain decoded one after the other, each only from where it
// differs from the one before, and told apart from forms that no word has,
// all in the one pass of the decoding.
//
// A form is some word's coded form exactly when encoding what it decodes to
// gives it back. That holds when, and only when, the decoding takes every
// nibble (the last one alone only as the filler 15), no character comes as
// the four-nibble escape that has a shorter code, and it gives one to
// kMaxWordLength characters: these are what Decode looks at, in place of an
// encoding and a compare.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "dictionary/main_dict_format.h"
#include "dictionary/word_coding.h"

namespace dictionary {

class FormDecoder {
 public:
  // Decodes `form`, of which the first `shared` bytes are those of the form
  // decoded last. False when the form is not any word's coded form (or is
  // empty or longer than kMaxStoredCodedLength); Word then tells nothing.
  bool Decode(const std::uint8_t* form, std::size_t size, std::size_t shared);
  // The bytes after the first `shared` of the form last decoded changed
  // without a call of Decode.
  void Forget(std::size_t shared) {
    if (shared < known_) known_ = shared;
  }
  std::string_view Word() const { return {word_, length_}; }
  // WordBin of Word, after a Decode that was true.
  int Bin() const { return bin_; }

 private:
  // For each byte boundary j of the last form, up to known_: what the
  // nibbles before it left pending, the characters they gave, and the
  // consonant bits of those from the second on (in two bytes, to be joined).
  std::uint8_t state_[kMaxStoredCodedLength + 1] = {};
  std::uint8_t before_[kMaxStoredCodedLength + 1] = {};
  std::uint16_t consonants_[kMaxStoredCodedLength + 1] = {};
  std::size_t known_ = 0;
  // A nibble a character at least: room for the most a stored form gives,
  // and one more for a store of two.
  char word_[2 * kMaxStoredCodedLength + 2] = {};
  std::size_t length_ = 0;
  int bin_ = 0;
};

}  // namespace dictionary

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
  int Bin() const;

 private:
  // For each byte boundary j of the last form, up to known_: the nibble at
  // which the character holding nibble 2j starts (the boundary's own one when
  // a character starts there, the filler's at the end) and the characters
  // before that one.
  std::uint8_t start_[kMaxStoredCodedLength + 1] = {};
  std::uint8_t before_[kMaxStoredCodedLength + 1] = {};
  std::size_t known_ = 0;
  // Two nibbles a character at most: room for the most a stored form gives.
  char word_[2 * kMaxStoredCodedLength] = {};
  std::size_t length_ = 0;
  // The consonant bits of characters 2 to i + 1 (0 for i = 0).
  std::uint8_t mask_[2 * kMaxStoredCodedLength] = {};
};

}  // namespace dictionary

/*
 * Tests a file's bytes against the auxiliary dictionary layout and gives the first departure from
 * it as text. CheckAuxDict settles the header and the size before it touches the directory, since
 * entries are loaded straight from the bytes. A non-zero entry then sends CheckChain from word to
 * word until the chain ends or a word fails. Nothing is carried from one chain to the next, so a
 * chain starts with no word before it.
 */
#include "dictionary/aux_dict_check.h"

#include "dictionary/aux_dict_reader.h"
#include "dictionary/main_dict_decoder.h"
#include "dictionary/main_dict_format.h"
#include "dictionary/word_coding.h"

namespace dictionary {
namespace {

AuxCheck Found(std::string what) { return {false, std::move(what)}; }

AuxCheck Damaged(std::uint64_t offset, const std::string& what) {
  return Found("damaged at offset " + std::to_string(offset) + ": " + what);
}

// The chain from `at` to its end byte.
AuxCheck CheckChain(std::string_view file, std::size_t bin, std::size_t at) {
  const std::string chain = "the chain of bin " + std::to_string(bin);
  std::size_t previous = 0;  // characters of the word before
  for (bool first = true;; first = false) {
    const std::size_t word_at = at;
    std::size_t length = 0;
    // Bytes from 16 up are letters and those from 128 up stand for two, so 62 E5 counts 3; a
    // following 6E 03 then gives 1 + 3 = 4.
    while (at < file.size() && static_cast<std::uint8_t>(file[at]) >= 16) {
      length += static_cast<std::uint8_t>(file[at]) >= 128 ? 2 : 1;
      ++at;
    }
    if (at == file.size()) return Damaged(word_at, "a word of " + chain + " cut short by the end of the file");
    const auto keep = static_cast<std::uint8_t>(file[at]);
    // The terminal byte counts too: 50 letters and their end byte make 51, one more than
    // AuxDictReader can hold in raw_.
    if (at - word_at + 1 > kMaxWordLength) return Damaged(word_at, "a word of " + chain + " longer than 50 bytes");
    // Only a chain's first word can meet this, since a zero behind a later word has already ended
    // the chain at the foot of the loop.
    if (at == word_at && keep == 0) return Damaged(word_at, chain + " holds no word");
    if (first && keep != 0) return Damaged(at, "the first word of " + chain + " takes over characters");
    if (keep > previous) return Damaged(at, "a word takes over more characters than the word before has");
    length += keep;
    if (length == 0 || length > kMaxWordLength) return Damaged(word_at, "a word of more than 50 characters");
    previous = length;
    ++at;
    // A chain that ends with the file is read to its last word.
    if (at == file.size() || file[at] == 0) return {};
  }
}

}  // namespace

AuxCheck CheckAuxDict(std::string_view file) {
  if (HasMainHeader(file)) return Found("it begins with a main dictionary's header");
  if (file.size() < kAuxHeaderSize)
    return Found("it has " + std::to_string(file.size()) + " bytes, fewer than the " + std::to_string(kAuxHeaderSize) +
                 " of the header block");
  const auto* data = reinterpret_cast<const std::uint8_t*>(file.data());
  for (std::size_t bin = 0; bin < kAuxDirectoryEntries; ++bin) {
    const std::uint32_t offset = LoadOffset(data + kAuxDirectoryOffset + 4 * bin);
    if (offset == 0) continue;
    if (offset < kAuxHeaderSize || offset >= file.size())
      return Found("directory entry " + std::to_string(bin) + " is " + std::to_string(offset) +
                   ", neither 0 nor an offset from " + std::to_string(kAuxHeaderSize) + " to below the file's size " +
                   std::to_string(file.size()));
    if (AuxCheck c = CheckChain(file, bin, offset); !c.ok) return c;
  }
  return {};
}

}  // namespace dictionary

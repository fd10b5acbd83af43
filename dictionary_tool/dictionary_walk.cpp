/*
 * Checks a main dictionary in one pass over its bytes and hands each good word to the visitor.
 * After the header, the directory is read bin by bin, and the chain of each used bin is followed
 * record by record, each coded form being built from the one before. Two values carry the checks
 * along: the end of the last chain, which keeps chains apart, and the previous form, which keeps
 * words in order. The first problem ends the walk, with the count of words passed so far.
 */
#include "dictionary_tool/dictionary_walk.h"

#include <algorithm>
#include <cstring>

#include "dictionary/main_dict_format.h"
#include "dictionary/word_coding.h"

namespace dictionary_tool {
namespace {

using dictionary::kDirectoryEntries;
using dictionary::kDirectoryOffset;
using dictionary::kMainDataOffset;
using dictionary::kMainHeaderSize;

// The expected header is a length byte, the text, blanks up to the last byte, and the end mark
// there.
std::string MainHeader() {
  std::string h(kMainHeaderSize, ' ');
  h[0] = static_cast<char>(dictionary::kMainHeaderText.size());
  h.replace(1, dictionary::kMainHeaderText.size(), dictionary::kMainHeaderText);
  h[kMainHeaderSize - 1] = static_cast<char>(dictionary::kMainHeaderEndMark);
  return h;
}

WalkResult Problem(std::uint64_t offset, std::string what, const WalkResult& so_far) {
  WalkResult r = so_far;
  r.ok = false;
  r.problem.offset = offset;
  r.problem.what = std::move(what);
  return r;
}

}  // namespace

bool HasMainHeader(std::string_view bytes, std::uint64_t* differs_at) {
  static const std::string header = MainHeader();
  const std::size_t n = std::min(bytes.size(), header.size());
  for (std::size_t i = 0; i < n; ++i) {
    if (bytes[i] != header[i]) {
      if (differs_at != nullptr) *differs_at = i;
      return false;
    }
  }
  // A file shorter than the header that agrees as far as it goes is refused too, and the offset
  // told is then its own size.
  if (differs_at != nullptr) *differs_at = n;
  return bytes.size() >= header.size();
}

WalkResult WalkDictionary(std::string_view bytes, const WordVisitor& visit) {
  WalkResult result;
  std::uint64_t at = 0;
  if (!HasMainHeader(bytes, &at)) {
    result = Problem(at, "not a main dictionary (its header differs)", result);
    result.problem.not_a_dictionary = true;
    return result;
  }
  if (bytes.size() < kMainDataOffset)
    return Problem(bytes.size(), "the directory is cut short", result);
  const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
  std::uint64_t chain_end = kMainDataOffset;  // where the chain before ended
  for (std::size_t bin = 0; bin < kDirectoryEntries; ++bin) {
    const std::uint64_t entry_at = kDirectoryOffset + 4 * bin;
    const std::uint32_t offset = dictionary::LoadOffset(data + entry_at);
    // A zero offset means the bin has no words; it leaves chain_end as it was.
    if (offset == 0) continue;
    const std::string which = "bin " + std::to_string(bin);
    if (bin == dictionary::kBinCount)
      return Problem(entry_at, "directory entry 4096 is not 0 (no word has that bin)", result);
    // Gaps between chains are allowed, overlaps are not: with a chain that ended at 16457, the
    // next may start at 16457 or later.
    if (offset < chain_end || offset >= bytes.size())
      return Problem(entry_at, "the directory's offset " + std::to_string(offset) + " of " + which +
                                   (offset >= bytes.size() ? " lies beyond the end of the file"
                                                           : " lies inside the header or the chain before"),
                     result);
    std::uint8_t previous[dictionary::kMaxStoredCodedLength] = {};
    std::size_t previous_length = 0;
    std::uint64_t p = offset;
    for (bool first = true;; first = false) {
      if (p >= bytes.size()) return Problem(p, "the chain of " + which + " has no end", result);
      const std::uint8_t control = data[p];
      // The low five bits count the bytes that follow, the high three the bytes kept from the word
      // before. After 04 F0, the record 21 F3 keeps one byte and adds one, which gives 04 F3.
      const std::size_t n = control & 0x1F;
      const std::size_t k = control >> 5;
      if (n == 0) {
        ++p;
        break;
      }
      if (first && k != 0) return Problem(p, "the first word of " + which + " takes over bytes", result);
      if (k > previous_length) return Problem(p, "a record takes over more bytes than the word before has", result);
      // Must come before the copies below: the two counts can reach 7 + 31 = 38, more than the
      // buffer holds.
      if (k + n > dictionary::kMaxStoredCodedLength)
        return Problem(p, "a coded form longer than 31 bytes", result);
      if (p + 1 + n > bytes.size()) return Problem(p, "a record cut short by the end of the file", result);
      std::uint8_t coded[dictionary::kMaxStoredCodedLength];
      std::memcpy(coded, previous, k);
      std::memcpy(coded + k, data + p + 1, n);
      const std::size_t length = k + n;
      const std::string_view form(reinterpret_cast<const char*>(coded), length);
      const std::string_view before(reinterpret_cast<const char*>(previous), previous_length);
      // Bytes compare as unsigned here, and an equal form is refused as well, so a chain holds no
      // word twice.
      if (!first && form <= before)
        return Problem(p, "the words of " + which + " are not in order", result);
      char word[dictionary::kMaxWordLength];
      const std::size_t word_length = dictionary::DecodeWord(coded, length, word);
      const std::string_view decoded(word, word_length);
      // Decoding alone would accept forms that the encoder does not produce; a search encodes the
      // word it looks for, so such a record could not be found by its word.
      if (decoded.empty() || dictionary::EncodeWord(decoded) != form)
        return Problem(p, "a coded form that no word has", result);
      if (dictionary::WordBin(decoded) != static_cast<int>(bin))
        return Problem(p, "a word filed under " + which + " that belongs to bin " +
                              std::to_string(dictionary::WordBin(decoded)), result);
      ++result.words;
      if (visit) visit(static_cast<int>(bin), form, decoded);
      std::memcpy(previous, coded, length);
      previous_length = length;
      p += 1 + n;
    }
    // Already past the closing zero byte, so the next chain may begin right here.
    chain_end = p;
  }
  return result;
}

}  // namespace dictionary_tool

// A main dictionary decoded strictly from bytes in memory: the header, a
// directory checked against the file's size, and chains whose every record
// is checked against the bounds of its chain, the word before it, the
// coding and its bin. Nothing is read outside the bytes given, and damage
// is told with the offset of the first byte that shows it; a word is given
// only when everything it rests on is sound.
//
// The pieces go from small to whole:
//   MainDictDirectory  the header and directory, from the file's front
//   ChainDecoder       the records of one chain, one at a time (walked by
//                      WalkChain and WalkChains, chain_walk.h)
//   FindInChain        whether a chain holds a coded form (reads up to it)
//   WalkMainDict       every word of a file held whole
// A reader that holds the file whole uses them all on its bytes; one that
// reads a chain at a time (from a file) loads the directory from the front
// and gives each chain the bytes from its start up to its limit.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "dictionary/byte_runs.h"
#include "dictionary/form_decoder.h"
#include "dictionary/main_dict_format.h"
#include "dictionary/word_coding.h"

namespace dictionary {

struct DictDamage {
  std::uint64_t offset = 0;
  std::string what;
  bool not_a_dictionary = false;  // the header is not a main dictionary's
};

// True when the bytes start with a main dictionary's 64-byte header; else
// the offset of the first byte that differs (the size when they stop short).
bool HasMainHeader(std::string_view bytes, std::uint64_t* differs_at = nullptr);

// Where one bin's chain lies in the file: from start up to limit, which is
// where the next chain starts or the end of the file. Its end byte must lie
// below the limit.
struct ChainSpan {
  int bin = -1;
  std::uint64_t start = 0;  // 0: the bin is empty
  std::uint64_t limit = 0;
  int next_bin = -1;  // whose chain starts at limit; -1: limit is the file's end
};

class MainDictDirectory {
 public:
  // `front` holds the file's first bytes: at least kMainDataOffset of them,
  // or all when the file is shorter. False when the header is not a main
  // dictionary's or an entry is neither 0 nor an offset into the data area
  // below the file's size, above the chain before (Damage says which).
  bool Load(std::string_view front, std::uint64_t file_size);
  const DictDamage& Damage() const { return damage_; }
  // Valid after a successful Load; bin is 0 to 4095.
  ChainSpan Chain(int bin) const;

 private:
  std::array<std::uint32_t, kDirectoryEntries> start_{};
  // The next bin with a chain, or kDirectoryEntries.
  std::array<std::uint16_t, kDirectoryEntries> next_{};
  std::uint64_t file_size_ = 0;
  DictDamage damage_;
};

// The records of one chain in order. `bytes` are the file's bytes from
// span.start on; more than up to span.limit may be given but are not read,
// fewer count as the end of the file.
class ChainDecoder {
 public:
  enum class Step { kWord, kEnd, kDamaged };

  // Records that start below `checked_to` were checked by an earlier pass
  // over the same bytes: they are taken without the checks of their word
  // (and Word is not made for them).
  ChainDecoder(const ChainSpan& span, std::string_view bytes, std::uint64_t checked_to = 0);
  // kWord: Coded, Word and WordOffset tell the next word. kEnd: the chain's
  // end byte was met (EndOffset lies just past it). kDamaged: Damage tells
  // where and what. After kEnd or kDamaged every call gives the same.
  Step Next() {
    // A record checked before is taken here without a call: searches that
    // come back to a chain run through such records at most of their steps.
    if (span_.start + position_ < checked_to_ && position_ < bytes_.size() && done_ == Step::kWord) {
      const RecordHead head = SplitControl(static_cast<std::uint8_t>(bytes_[position_]));
      if (head.length != 0 && head.shared <= coded_length_ && head.shared + head.length <= kMaxStoredCodedLength &&
          bytes_.size() - position_ - 1 >= head.length) {
        record_offset_ = span_.start + position_;
        shared_ = head.shared;
        decoder_.Forget(head.shared);
        CopyBytes(coded_ + head.shared, reinterpret_cast<const std::uint8_t*>(bytes_.data()) + position_ + 1,
                  head.length);
        coded_length_ = head.shared + head.length;
        position_ += 1 + head.length;
        return Step::kWord;
      }
    }
    return NextChecked();
  }
  std::string_view Coded() const { return {reinterpret_cast<const char*>(coded_), coded_length_}; }
  std::string_view Word() const { return decoder_.Word(); }
  std::uint64_t WordOffset() const { return record_offset_; }
  int Bin() const { return span_.bin; }
  // How many leading bytes the word shares with the one before, as stored.
  std::size_t SharedBytes() const { return shared_; }
  std::uint64_t EndOffset() const { return span_.start + position_; }
  const DictDamage& Damage() const { return damage_; }

 private:
  // What is wrong where a chain is damaged; the text is made only then.
  enum class Fault {
    kRunsIntoNext, kNoEnd, kEndsEarly, kFirstTakesOver, kTakesOverMore, kTooLong,
    kRecordRunsIntoNext, kCutShort, kOutOfOrder, kNoWordsForm, kOtherBin,
  };
  Step NextChecked();
  // Out of the way of the checks' path: each caller's frame stays small.
  [[gnu::cold, gnu::noinline]] Step Fail(std::uint64_t offset, Fault fault, int own_bin = -1);

  ChainSpan span_;
  std::string_view bytes_;
  std::uint64_t checked_to_;
  std::size_t position_ = 0;
  std::uint64_t record_offset_ = 0;
  Step done_ = Step::kWord;  // kWord while the chain goes on
  // Room for a copy of 32 bytes from any place of a form, of which those
  // past its end are no one's.
  std::uint8_t coded_[kMaxStoredCodedLength + 32] = {};
  std::size_t coded_length_ = 0;
  std::size_t shared_ = 0;
  FormDecoder decoder_;
  DictDamage damage_;
};

enum class Presence { kFound, kMissing, kDamaged };

// Whether the chain holds the coded form. Chains are in ascending order, so
// the records are read up to the first form at or above it only; damage
// among them is the answer (told in *damage). A caller that searches one
// chain many times keeps *checked_to for it (0 at first): the records
// checked once are then taken on trust, and it moves on past those this
// search checked.
Presence FindInChain(const ChainSpan& span, std::string_view bytes, std::string_view coded, DictDamage* damage,
                     std::uint64_t* checked_to = nullptr);

// Whether a file held whole (its directory loaded from it) holds the word as
// stored: small letters, code page 865. A word too long to store is missing.
// checked_to (when given) holds one entry per bin for FindInChain.
Presence FindInDictionary(const MainDictDirectory& directory, std::string_view file, std::string_view word,
                          DictDamage* damage, std::uint64_t* checked_to = nullptr);

// Each word in file order: its bin, coded form and the word it decodes to.
using MainDictVisitor = std::function<void(int bin, std::string_view coded, std::string_view word)>;

struct WalkResult {
  bool ok = true;
  DictDamage damage;
  std::uint64_t words = 0;  // the words before the damage, when there is some
};

// Checks a file held whole from its header to its last chain; the visitor
// (when given) sees every word up to the first damage.
WalkResult WalkMainDict(std::string_view file, const MainDictVisitor& visit = nullptr);

}  // namespace dictionary

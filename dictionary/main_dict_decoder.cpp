#include "dictionary/main_dict_decoder.h"

#include <algorithm>
#include <cstring>

#include "dictionary/chain_walk.h"

namespace dictionary {
namespace {

std::string MainHeader() {
  std::string h(kMainHeaderSize, ' ');
  h[0] = static_cast<char>(kMainHeaderText.size());
  h.replace(1, kMainHeaderText.size(), kMainHeaderText);
  h[kMainHeaderSize - 1] = static_cast<char>(kMainHeaderEndMark);
  return h;
}

std::string BinName(int bin) { return "bin " + std::to_string(bin); }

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
  if (differs_at != nullptr) *differs_at = n;
  return bytes.size() >= header.size();
}

bool MainDictDirectory::Load(std::string_view front, std::uint64_t file_size) {
  damage_ = {};
  file_size_ = file_size;
  std::uint64_t at = 0;
  if (!HasMainHeader(front, &at)) {
    damage_ = {at, "not a main dictionary (its header differs)", true};
    return false;
  }
  if (front.size() < kMainDataOffset || file_size < kMainDataOffset) {
    damage_ = {std::min<std::uint64_t>(front.size(), file_size), "the directory is cut short"};
    return false;
  }
  // Both programs write the data area's first byte even for no words: a file
  // that ends with its directory was cut there.
  if (file_size == kMainDataOffset) {
    damage_ = {kMainDataOffset, "the data area's first byte is missing"};
    return false;
  }
  const auto* data = reinterpret_cast<const std::uint8_t*>(front.data());
  int before = -1;  // the bin of the chain before
  int first = -1;   // the bin of the first chain
  for (std::size_t bin = 0; bin < kDirectoryEntries; ++bin) {
    const std::uint64_t entry_at = kDirectoryOffset + 4 * bin;
    const std::uint32_t offset = LoadOffset(data + entry_at);
    start_[bin] = offset;
    if (offset == 0) continue;
    // Named only when something is wrong: this runs for every chain.
    const auto which = [offset, bin] {
      return "the directory's offset " + std::to_string(offset) + " of " + BinName(static_cast<int>(bin));
    };
    if (bin == static_cast<std::size_t>(kBinCount)) {
      damage_ = {entry_at, "directory entry 4096 is not 0 (no word has that bin)"};
    } else if (offset < kMainDataOffset) {
      damage_ = {entry_at, which() + " lies inside the header"};
    } else if (offset >= file_size) {
      damage_ = {entry_at, which() + " lies beyond the end of the file"};
    } else if (before >= 0 && offset <= start_[static_cast<std::size_t>(before)]) {
      damage_ = {entry_at, which() + " lies inside the chain before (of " + BinName(before) + ")"};
    }
    if (!damage_.what.empty()) return false;
    if (before < 0) first = static_cast<int>(bin);
    before = static_cast<int>(bin);
  }
  // The writer puts the data area's first byte, a zero, unless bin 0 has the
  // first chain, and then the chains one after the other: the first chain
  // starts at one of two places, and a file without words ends after that
  // byte.
  if (first < 0) {
    if (file_size > kMainDataOffset + 1) {
      damage_ = {kMainDataOffset + 1, "bytes after the end of a dictionary without words"};
      return false;
    }
  } else {
    const std::uint64_t expected = first == 0 ? kMainDataOffset : kMainDataOffset + 1;
    const std::uint64_t start = start_[static_cast<std::size_t>(first)];
    if (start != expected) {
      damage_ = {kDirectoryOffset + 4 * static_cast<std::uint64_t>(first),
                 "the first chain (of " + BinName(first) + ") starts at offset " + std::to_string(start) +
                     ", not at " + std::to_string(expected)};
      return false;
    }
  }
  if ((first != 0) && front.size() > kMainDataOffset && front[kMainDataOffset] != 0) {
    damage_ = {kMainDataOffset, "the data area's first byte is not 0"};
    return false;
  }
  auto next = static_cast<std::uint16_t>(kDirectoryEntries);
  for (std::size_t bin = kDirectoryEntries; bin-- > 0;) {
    next_[bin] = next;
    if (start_[bin] != 0) next = static_cast<std::uint16_t>(bin);
  }
  return true;
}

ChainSpan MainDictDirectory::Chain(int bin) const {
  const auto b = static_cast<std::size_t>(bin);
  ChainSpan span;
  span.bin = bin;
  span.start = start_[b];
  if (span.start == 0) return span;
  const std::size_t next = next_[b];
  if (next < kDirectoryEntries) {
    span.limit = start_[next];
    span.next_bin = static_cast<int>(next);
  } else {
    span.limit = file_size_;
  }
  return span;
}

ChainDecoder::ChainDecoder(const ChainSpan& span, std::string_view bytes, std::uint64_t checked_to)
    : span_(span), bytes_(bytes), checked_to_(checked_to) {
  // Bytes past the limit belong to another chain or to no file.
  if (span_.limit < span_.start) span_.limit = span_.start;
  if (bytes_.size() > span_.limit - span_.start) bytes_ = bytes_.substr(0, static_cast<std::size_t>(span_.limit - span_.start));
}

ChainDecoder::Step ChainDecoder::Fail(std::uint64_t offset, Fault fault, int own_bin) {
  const std::string bin = BinName(span_.bin);
  const std::string next = span_.next_bin >= 0 ? BinName(span_.next_bin) : std::string();
  std::string what;
  switch (fault) {
    case Fault::kRunsIntoNext: what = "the chain of " + bin + " runs into the chain of " + next; break;
    case Fault::kNoEnd: what = "the chain of " + bin + " has no end"; break;
    case Fault::kEndsEarly:
      what = "the chain of " + bin + " ends before " +
             (span_.next_bin >= 0 ? "the chain of " + next + " starts" : std::string("the end of the file"));
      break;
    case Fault::kFirstTakesOver: what = "the first word of " + bin + " takes over bytes"; break;
    case Fault::kTakesOverMore: what = "a record takes over more bytes than the word before has"; break;
    case Fault::kTooLong: what = "a coded form longer than 31 bytes"; break;
    case Fault::kRecordRunsIntoNext: what = "a record of " + bin + " runs into the chain of " + next; break;
    case Fault::kCutShort: what = "a record cut short by the end of the file"; break;
    case Fault::kOutOfOrder: what = "the words of " + bin + " are not in order"; break;
    case Fault::kNoWordsForm: what = "a coded form that no word has"; break;
    case Fault::kOtherBin: what = "a word filed under " + bin + " that belongs to " + BinName(own_bin); break;
  }
  damage_ = {offset, std::move(what)};
  done_ = Step::kDamaged;
  return done_;
}

ChainDecoder::Step ChainDecoder::NextChecked() {
  if (done_ != Step::kWord) return done_;
  // The limit is the next chain's start only when all bytes up to it are here.
  const auto into_next = [this] { return span_.next_bin >= 0 && bytes_.size() == span_.limit - span_.start; };
  record_offset_ = span_.start + position_;
  if (position_ >= bytes_.size())
    return Fail(record_offset_, into_next() ? Fault::kRunsIntoNext : Fault::kNoEnd);
  const RecordHead head = SplitControl(static_cast<std::uint8_t>(bytes_[position_]));
  if (head.length == 0) {
    ++position_;
    // Chains lie one after the other: bytes between this end and the next
    // chain (or the file's end) belong to no chain, the sign of a record's
    // control byte damaged into an end.
    if (bytes_.size() == span_.limit - span_.start && position_ < bytes_.size())
      return Fail(span_.start + position_, Fault::kEndsEarly);
    done_ = Step::kEnd;
    return done_;
  }
  const bool first = coded_length_ == 0;
  if (first && head.shared != 0) return Fail(record_offset_, Fault::kFirstTakesOver);
  if (head.shared > coded_length_) return Fail(record_offset_, Fault::kTakesOverMore);
  const std::size_t length = head.shared + head.length;
  if (length > kMaxStoredCodedLength) return Fail(record_offset_, Fault::kTooLong);
  if (bytes_.size() - position_ - 1 < head.length)
    return Fail(record_offset_, into_next() ? Fault::kRecordRunsIntoNext : Fault::kCutShort);
  shared_ = head.shared;
  const auto* stored = reinterpret_cast<const std::uint8_t*>(bytes_.data()) + position_ + 1;
  if (record_offset_ < checked_to_) {
    decoder_.Forget(head.shared);
    std::memcpy(coded_ + head.shared, stored, head.length);
    coded_length_ = length;
    position_ += 1 + head.length;
    return Step::kWord;
  }
  // Above the word before: the first k bytes are its own, so the first of
  // the rest that differs from its bytes tells, or else the lengths.
  if (!first) {
    const std::size_t both = std::min(length, coded_length_) - head.shared;
    const std::uint8_t* old = coded_ + head.shared;
    std::size_t same = 0;
    while (same < both && stored[same] == old[same]) ++same;  // mostly none: prefixes are shared as far as they go
    if (same == both ? length <= coded_length_ : stored[same] < old[same])
      return Fail(record_offset_, Fault::kOutOfOrder);
  }
  // A record is at most 31 bytes: where the chain has 32 more, one copy of
  // a fixed size, else one of its own length.
  if (bytes_.size() - position_ - 1 >= 32) {
    std::memcpy(coded_ + head.shared, stored, 32);
  } else {
    CopyBytes(coded_ + head.shared, stored, head.length);
  }
  coded_length_ = length;
  if (!decoder_.Decode(coded_, length, head.shared)) return Fail(record_offset_, Fault::kNoWordsForm);
  if (decoder_.Bin() != span_.bin) return Fail(record_offset_, Fault::kOtherBin, decoder_.Bin());
  position_ += 1 + head.length;
  return Step::kWord;
}

Presence FindInChain(const ChainSpan& span, std::string_view bytes, std::string_view coded, DictDamage* damage,
                     std::uint64_t* checked_to) {
  if (span.start == 0) return Presence::kMissing;
  ChainDecoder chain(span, bytes, checked_to != nullptr ? *checked_to : 0);
  const auto answer = [&](Presence p) {
    if (checked_to != nullptr && p != Presence::kDamaged) *checked_to = std::max(*checked_to, chain.EndOffset());
    return p;
  };
  // The bytes the form before has in common with the one looked for: a form
  // that takes over more of it than that differs where the one before did,
  // and is below too, without a look at its bytes.
  std::size_t same = 0;
  const auto* wanted = reinterpret_cast<const std::uint8_t*>(coded.data());
  Presence found = Presence::kMissing;
  const auto below = [&](const ChainDecoder& word) {
    if (word.SharedBytes() > same) return true;
    const std::string_view form = word.Coded();
    const std::size_t from = word.SharedBytes();
    const std::size_t both = std::min(form.size(), coded.size());
    same = from + CommonPrefix(reinterpret_cast<const std::uint8_t*>(form.data()) + from, wanted + from, both - from);
    if (same == both) {
      if (form.size() == coded.size()) {
        found = Presence::kFound;
        return false;
      }
      return form.size() < coded.size();
    }
    return static_cast<std::uint8_t>(form[same]) < wanted[same];
  };
  if (WalkChain(chain, below) == ChainDecoder::Step::kDamaged) {
    if (damage != nullptr) *damage = chain.Damage();
    return Presence::kDamaged;
  }
  return answer(found);
}

Presence FindInDictionary(const MainDictDirectory& directory, std::string_view file, std::string_view word,
                          DictDamage* damage, std::uint64_t* checked_to) {
  if (word.empty()) return Presence::kMissing;
  std::uint8_t coded[kMaxCodedLength];
  int bin = 0;
  const std::size_t length = EncodeWordAndBin(word, coded, bin);
  if (length > kMaxStoredCodedLength) return Presence::kMissing;
  const ChainSpan span = directory.Chain(bin);
  if (span.start == 0) return Presence::kMissing;
  return FindInChain(span, ChainBytes(file, span), std::string_view(reinterpret_cast<const char*>(coded), length),
                     damage, checked_to != nullptr ? checked_to + bin : nullptr);
}

WalkResult WalkMainDict(std::string_view file, const MainDictVisitor& visit) {
  WalkResult result;
  MainDictDirectory directory;
  if (!directory.Load(file, file.size())) {
    result.ok = false;
    result.damage = directory.Damage();
    return result;
  }
  const std::optional<DictDamage> damage = WalkChains(directory, file, 0, kBinCount, [&](const ChainDecoder& chain) {
    ++result.words;
    if (visit) visit(chain.Bin(), chain.Coded(), chain.Word());
  });
  if (damage) {
    result.ok = false;
    result.damage = *damage;
  }
  return result;
}

}  // namespace dictionary

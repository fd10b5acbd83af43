#include "dictionary/main_dict_salvage.h"

#include <algorithm>
#include <cstddef>
#include <optional>
#include <set>
#include <utility>

#include "dictionary/chain_walk.h"
#include "dictionary/form_decoder.h"

namespace dictionary {
namespace {

// More header bytes than this differing from a main dictionary's, and the
// file is some other file: its bytes would give words only by chance.
constexpr std::size_t kMostDamagedHeaderBytes = 8;

std::size_t HeaderBytesDiffering(std::string_view file) {
  std::size_t differing = 0;
  for (std::size_t i = 0; i < kMainHeaderSize; ++i) {
    char expected = ' ';
    if (i == 0) {
      expected = static_cast<char>(kMainHeaderText.size());
    } else if (i <= kMainHeaderText.size()) {
      expected = kMainHeaderText[i - 1];
    } else if (i == kMainHeaderSize - 1) {
      expected = static_cast<char>(kMainHeaderEndMark);
    }
    if (i >= file.size() || file[i] != expected) ++differing;
  }
  return differing;
}

// The bin of the word whose record starts a chain at `at`, or -1 where no
// chain can start there: the first record takes over nothing and is some
// word's coded form.
int FirstWordBin(std::string_view file, std::uint64_t at) {
  if (at >= file.size()) return -1;
  const RecordHead head = SplitControl(static_cast<std::uint8_t>(file[at]));
  if (head.length == 0 || head.shared != 0 || file.size() - at - 1 < head.length) return -1;
  FormDecoder decoder;
  if (!decoder.Decode(reinterpret_cast<const std::uint8_t*>(file.data()) + at + 1, head.length, 0)) return -1;
  return decoder.Bin();
}

struct Anchor {
  int bin;
  std::uint64_t offset;
};

// The directory entries that name a place where that bin's chain starts:
// the most of them that lie in ascending order of both bin and offset, so
// that one damaged entry that happens to name such a place cannot push out
// the sound ones around it.
std::vector<Anchor> Anchors(std::string_view file) {
  std::vector<Anchor> candidates;
  const auto* directory = reinterpret_cast<const std::uint8_t*>(file.data()) + kDirectoryOffset;
  for (int bin = 0; bin < kBinCount; ++bin) {
    const std::uint64_t offset = LoadOffset(directory + 4 * static_cast<std::size_t>(bin));
    if (offset < kMainDataOffset || offset >= file.size()) continue;
    if (FirstWordBin(file, offset) == bin) candidates.push_back({bin, offset});
  }
  // The longest run ascending in offset (the bins ascend already): for each
  // length, the candidate that ends such a run at the lowest offset.
  std::vector<std::size_t> ends;
  std::vector<std::size_t> before(candidates.size(), SIZE_MAX);
  for (std::size_t i = 0; i < candidates.size(); ++i) {
    const auto at = std::lower_bound(ends.begin(), ends.end(), candidates[i].offset,
                                     [&](std::size_t j, std::uint64_t offset) { return candidates[j].offset < offset; });
    if (at != ends.begin()) before[i] = *(at - 1);
    if (at == ends.end()) {
      ends.push_back(i);
    } else {
      *at = i;
    }
  }
  std::vector<Anchor> anchors;
  for (std::size_t i = ends.empty() ? SIZE_MAX : ends.back(); i != SIZE_MAX; i = before[i]) anchors.push_back(candidates[i]);
  std::reverse(anchors.begin(), anchors.end());
  return anchors;
}

class Salvage {
 public:
  Salvage(std::string_view file, const MainDictVisitor& visit)
      : file_(file), visit_(visit), anchors_(Anchors(file)) {
    const auto* directory = reinterpret_cast<const std::uint8_t*>(file.data()) + kDirectoryOffset;
    for (int bin = 0; bin < kBinCount; ++bin)
      if (const std::uint32_t offset = LoadOffset(directory + 4 * static_cast<std::size_t>(bin)); offset >= kMainDataOffset)
        named_.emplace_back(offset, bin);
    std::sort(named_.begin(), named_.end());
  }

  void Run(SalvageResult& result) {
    std::uint64_t at = kMainDataOffset;
    // The data area's first byte is a zero of no chain's unless bin 0's chain
    // starts there.
    if (file_[kMainDataOffset] == 0 && (anchors_.empty() || anchors_.front().offset != kMainDataOffset)) ++at;
    while (at < file_.size()) {
      const std::optional<Anchor> next = NextAnchor(at, last_bin_);
      int bin = next && next->offset == at ? next->bin : FirstWordBin(file_, at);
      // A directory entry that names this place tells the bin, even where
      // the first word says another: that word is damaged, not the entry.
      if (const int named = BinNamedAt(at); !(next && next->offset == at) && named >= 0 && (!next || named < next->bin))
        bin = named;
      if (bin <= last_bin_ || (next && next->offset != at && bin >= next->bin)) bin = -1;
      if (bin < 0) {
        // No chain starts here: on at the next one the directory names.
        const std::uint64_t to = next ? next->offset : file_.size();
        result.unread_stretches.push_back({at, to, last_bin_, false});
        at = to;
        continue;
      }
      at = ReadChain(bin, at, result);
      last_bin_ = bin;
    }
  }

  // The bins the directory names whose bytes no chain read holds: beyond the
  // end of the file after the last chain read (a file cut short), or inside
  // bytes that were not read.
  void AddLostBins(SalvageResult& result) const {
    const auto* directory = reinterpret_cast<const std::uint8_t*>(file_.data()) + kDirectoryOffset;
    for (int bin = 0; bin < kBinCount; ++bin) {
      const std::uint64_t offset = LoadOffset(directory + 4 * static_cast<std::size_t>(bin));
      if (offset < kMainDataOffset || read_.count(bin) != 0) continue;
      const bool lost = offset >= file_.size()
                            ? bin > last_bin_
                            : std::any_of(result.unread_stretches.begin(), result.unread_stretches.end(),
                                          [offset](const UnreadStretch& s) { return offset >= s.from && offset < s.to; });
      if (lost) result.unread_bins.push_back({bin, 0});
    }
    std::sort(result.unread_bins.begin(), result.unread_bins.end(),
              [](const SalvagedBin& a, const SalvagedBin& b) { return a.bin < b.bin; });
  }

 private:
  // The first bin after the last one read whose directory entry is `at`, or -1.
  int BinNamedAt(std::uint64_t at) const {
    auto it = std::lower_bound(named_.begin(), named_.end(), std::pair<std::uint64_t, int>(at, last_bin_ + 1));
    return it != named_.end() && it->first == at ? it->second : -1;
  }

  // The first anchor at or after `at` of a bin after `before`.
  std::optional<Anchor> NextAnchor(std::uint64_t at, int before) const {
    const auto it = std::lower_bound(anchors_.begin(), anchors_.end(), at,
                                     [](const Anchor& a, std::uint64_t offset) { return a.offset < offset; });
    for (auto a = it; a != anchors_.end(); ++a)
      if (a->bin > before) return *a;
    return std::nullopt;
  }

  // Reads the chain of `bin` that starts at `at`; returns where reading goes
  // on.
  std::uint64_t ReadChain(int bin, std::uint64_t at, SalvageResult& result) {
    read_.insert(bin);
    const std::optional<Anchor> next = NextAnchor(at + 1, bin);
    // Up to the end byte in front of the next chain the directory names, not
    // through it: a record that would run over it is damaged. The span
    // reaches past the bytes given, so that the decoder takes their end for
    // the file's, and an end byte among them for no damage.
    const std::uint64_t end = next ? next->offset - 1 : file_.size();
    ChainSpan span;
    span.bin = bin;
    span.start = at;
    span.limit = end + 1;
    ChainDecoder chain(span, file_.substr(static_cast<std::size_t>(at), static_cast<std::size_t>(end - at)));
    std::uint64_t kept = 0;
    const ChainDecoder::Step step = WalkChain(chain, [&](const ChainDecoder& word) {
      ++kept;
      ++result.words;
      if (visit_) visit_(bin, word.Coded(), word.Word());
    });
    if (step == ChainDecoder::Step::kEnd) return chain.EndOffset();
    // Every record whole up to the byte in front of the next chain: that
    // byte is the chain's end, whatever it has become.
    if (next && chain.EndOffset() == end) return next->offset;
    result.unread_bins.push_back({bin, kept});
    const std::uint64_t from = chain.Damage().offset;
    const std::uint64_t to = next ? next->offset : file_.size();
    if (from < to) result.unread_stretches.push_back({from, to, bin, true});
    return to;
  }

  std::string_view file_;
  const MainDictVisitor& visit_;
  std::vector<Anchor> anchors_;
  std::set<int> read_;
  // Every directory entry into the data area, by offset: (offset, bin).
  std::vector<std::pair<std::uint64_t, int>> named_;
  int last_bin_ = -1;  // the bin of the chain read last
};

}  // namespace

SalvageResult SalvageMainDict(std::string_view file, const MainDictVisitor& visit) {
  SalvageResult result;
  if (file.empty()) return result;
  const std::size_t differing = HeaderBytesDiffering(file);
  if (differing > kMostDamagedHeaderBytes) {
    result.not_a_dictionary = true;
    return result;
  }
  result.header_damaged = differing > 0;
  if (file.size() <= kMainDataOffset) {
    // Cut inside the directory or right after it: no chain is left, and the
    // bins the part of the directory there names are lost.
    const auto* directory = reinterpret_cast<const std::uint8_t*>(file.data()) + kDirectoryOffset;
    for (int bin = 0; bin < kBinCount; ++bin) {
      const std::size_t entry = kDirectoryOffset + 4 * static_cast<std::size_t>(bin);
      if (entry + 4 <= file.size() && LoadOffset(directory + 4 * static_cast<std::size_t>(bin)) != 0)
        result.unread_bins.push_back({bin, 0});
    }
    result.directory_cut = file.size() < kMainDataOffset;
    return result;
  }
  Salvage salvage(file, visit);
  salvage.Run(result);
  salvage.AddLostBins(result);
  return result;
}

}  // namespace dictionary

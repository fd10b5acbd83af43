#include "spelling/suggest/index_file.h"

#include <array>
#include <atomic>
#include <cstddef>
#include <cstring>
#include <span>

namespace dictionary_tool::suggest {
namespace {

// The byte order and the version of the layout in one: a file of another
// machine's order or of another version never matches.
constexpr std::uint64_t kLayout = 0x0001'0000'0102'0304ull;
constexpr char kMagic[8] = {'q', 'v', 'd', 'i', 'c', 't', 'i', 'x'};

enum Section : std::size_t {
  kWordBytes, kWordEnds, kTrie, kKeyBytes, kKeyEnds, kKeyTrie, kKeyOf, kKeyStart, kKeyWords, kSections
};
constexpr std::array<std::size_t, kSections> kElement = {1, 4, sizeof(TrieNode), 1, 4, sizeof(TrieNode), 4, 4, 4};

static_assert(offsetof(TrieNode, first_child) == 0 && offsetof(TrieNode, word) == 4 &&
              offsetof(TrieNode, child_count) == 8 && offsetof(TrieNode, letter) == 10);

struct Header {
  char magic[8];
  std::uint64_t layout;
  std::uint64_t dictionary_size;
  std::uint64_t dictionary_hash[2];
  char language[8];
  std::uint64_t offset[kSections];
  std::uint64_t count[kSections];  // elements
  std::uint64_t hash[kSections][2];
  std::uint64_t header_hash[2];  // of all before
};
static_assert(sizeof(Header) <= kIndexHeaderBytes);
constexpr std::size_t kHashed = offsetof(Header, header_hash);

std::string_view AsBytes(const void* data, std::size_t size) { return {static_cast<const char*>(data), size}; }

// Nodes as they lie in memory, with their one byte of padding made 0 (so
// that the same index always gives the same bytes).
std::string NodeBytes(std::span<const TrieNode> nodes) {
  std::string out(nodes.size() * sizeof(TrieNode), '\0');
  if (!nodes.empty()) std::memcpy(out.data(), nodes.data(), out.size());
  for (std::size_t i = 0; i < nodes.size(); ++i) out[i * sizeof(TrieNode) + 11] = '\0';
  return out;
}

bool EndsFit(std::span<const std::uint32_t> ends, std::size_t bytes) {
  std::uint32_t before = 0;
  bool ok = true;
  for (const std::uint32_t e : ends) {
    ok &= e >= before;
    before = e;
  }
  return ok && before == bytes;
}

bool AllBelow(std::span<const std::uint32_t> values, std::uint64_t limit) {
  bool ok = true;
  for (const std::uint32_t v : values) ok &= v < limit;
  return ok;
}

// A tree: every node's children lie after it and have no other parent, so
// that a walk down it ends; every word number names a word.
bool IsTree(std::span<const TrieNode> nodes, std::uint64_t words) {
  std::vector<std::uint8_t> has_parent(nodes.size(), 0);
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    const TrieNode& n = nodes[i];
    if (n.word != kNoWord && n.word >= words) return false;
    if (n.child_count == 0) continue;
    const std::uint64_t first = n.first_child, end = first + n.child_count;
    if (first <= i || end > nodes.size()) return false;
    for (std::uint64_t c = first; c < end; ++c) {
      if (has_parent[c] != 0) return false;
      has_parent[c] = 1;
    }
  }
  return true;
}

}  // namespace

IndexFileImage ImageOfIndex(const IndexData& index, const DictionaryKey& dictionary) {
  IndexFileImage image;
  image.own.reserve(kSections * 2 + 3);
  std::array<std::string_view, kSections> body = {
      index.words.Bytes(),
      AsBytes(index.words.Ends().data(), index.words.Ends().size_bytes()),
      {},
      index.keys.Bytes(),
      AsBytes(index.keys.Ends().data(), index.keys.Ends().size_bytes()),
      {},
      AsBytes(index.key_of.data(), index.key_of.size_bytes()),
      AsBytes(index.key_start.data(), index.key_start.size_bytes()),
      AsBytes(index.key_words.data(), index.key_words.size_bytes())};
  body[kTrie] = image.own.emplace_back(NodeBytes(index.trie.nodes));
  body[kKeyTrie] = image.own.emplace_back(NodeBytes(index.key_trie.nodes));

  Header h{};
  std::memcpy(h.magic, kMagic, sizeof kMagic);
  h.layout = kLayout;
  h.dictionary_size = dictionary.size;
  h.dictionary_hash[0] = dictionary.hash.low;
  h.dictionary_hash[1] = dictionary.hash.high;
  std::memcpy(h.language, index.language.name.data(), std::min<std::size_t>(index.language.name.size(), 8));
  std::uint64_t at = kIndexHeaderBytes;
  for (std::size_t s = 0; s < kSections; ++s) {
    h.offset[s] = at;
    h.count[s] = body[s].size() / kElement[s];
    const ContentHash hash = HashContent(body[s]);
    h.hash[s][0] = hash.low;
    h.hash[s][1] = hash.high;
    at += (body[s].size() + 7) / 8 * 8;
  }
  const ContentHash self = HashContent(AsBytes(&h, kHashed));
  h.header_hash[0] = self.low;
  h.header_hash[1] = self.high;
  std::string& header = image.own.emplace_back(kIndexHeaderBytes, '\0');
  std::memcpy(header.data(), &h, sizeof h);
  image.pieces.push_back(header);
  static constexpr char kZeros[8] = {};
  for (std::size_t s = 0; s < kSections; ++s) {
    image.pieces.push_back(body[s]);
    if (const std::size_t pad = (8 - body[s].size() % 8) % 8; pad != 0) image.pieces.emplace_back(kZeros, pad);
  }
  return image;
}

namespace {

IndexFileVerdict ReadHeader(std::string_view start, const DictionaryKey& dictionary, Header& h) {
  if (start.size() < sizeof(Header)) return IndexFileVerdict::kNotAnIndex;
  std::memcpy(&h, start.data(), sizeof h);
  if (std::memcmp(h.magic, kMagic, sizeof kMagic) != 0 || h.layout != kLayout) return IndexFileVerdict::kNotAnIndex;
  const ContentHash self = HashContent(start.substr(0, kHashed));
  if (self.low != h.header_hash[0] || self.high != h.header_hash[1]) return IndexFileVerdict::kDamaged;
  if (h.dictionary_size != dictionary.size || h.dictionary_hash[0] != dictionary.hash.low ||
      h.dictionary_hash[1] != dictionary.hash.high)
    return IndexFileVerdict::kOtherDictionary;
  return IndexFileVerdict::kSound;
}

}  // namespace

IndexFileVerdict JudgeIndexHeader(std::string_view start, const DictionaryKey& dictionary) {
  Header h{};
  return ReadHeader(start, dictionary, h);
}

std::unique_ptr<IndexData> IndexOfFile(std::string_view bytes, const DictionaryKey& dictionary,
                                       std::shared_ptr<const void> keep, const WordList::Share& share,
                                       IndexFileVerdict& verdict) {
  Header h{};
  verdict = ReadHeader(bytes, dictionary, h);
  if (verdict != IndexFileVerdict::kSound) return nullptr;
  verdict = IndexFileVerdict::kNotAnIndex;
  if (reinterpret_cast<std::uintptr_t>(bytes.data()) % 8 != 0) return nullptr;
  verdict = IndexFileVerdict::kDamaged;
  const Language* language = LanguageNamed(std::string_view(h.language, strnlen(h.language, sizeof h.language)));
  if (language == nullptr) return nullptr;
  std::array<std::string_view, kSections> body;
  for (std::size_t s = 0; s < kSections; ++s) {
    // Within the file, after the header, aligned for its elements.
    if (h.offset[s] < kIndexHeaderBytes || h.offset[s] % 8 != 0 || h.offset[s] > bytes.size() ||
        h.count[s] > (bytes.size() - h.offset[s]) / kElement[s])
      return nullptr;
    body[s] = bytes.substr(h.offset[s], h.count[s] * kElement[s]);
  }
  const std::uint64_t words = h.count[kWordEnds], keys = h.count[kKeyEnds];
  if (h.count[kKeyOf] != words || h.count[kKeyWords] != words || h.count[kKeyStart] != keys + 1) return nullptr;
  // A mapped file starts on a page, so its aligned offsets hold aligned
  // arrays.
  const auto u32s = [&](Section s) {
    return std::span<const std::uint32_t>(reinterpret_cast<const std::uint32_t*>(body[s].data()), h.count[s]);
  };
  const auto nodes = [&](Section s) {
    return std::span<const TrieNode>(reinterpret_cast<const TrieNode*>(body[s].data()), h.count[s]);
  };
  // Each array's hash and its numbers, side by side.
  std::atomic<bool> sound{true};
  std::atomic<std::size_t> next{0};
  const auto check = [&](std::size_t s) {
    const ContentHash hash = HashContent(body[s]);
    if (hash.low != h.hash[s][0] || hash.high != h.hash[s][1]) return false;
    switch (s) {
      case kWordEnds: return EndsFit(u32s(kWordEnds), body[kWordBytes].size());
      case kKeyEnds: return EndsFit(u32s(kKeyEnds), body[kKeyBytes].size());
      case kTrie: return IsTree(nodes(kTrie), words);
      case kKeyTrie: return IsTree(nodes(kKeyTrie), keys);
      case kKeyOf: return AllBelow(u32s(kKeyOf), keys);
      case kKeyWords: return AllBelow(u32s(kKeyWords), words);
      case kKeyStart: {
        const std::span<const std::uint32_t> starts = u32s(kKeyStart);
        return starts.front() == 0 && EndsFit(starts, static_cast<std::size_t>(words));
      }
      default: return true;
    }
  };
  // The largest first, so that the last job started is a short one.
  static constexpr std::array<std::size_t, kSections> kOrder = {kTrie,     kKeyTrie, kWordBytes, kWordEnds, kKeyOf,
                                                                kKeyWords, kKeyBytes, kKeyEnds,  kKeyStart};
  const auto job = [&](std::size_t) {
    for (std::size_t i; (i = next.fetch_add(1)) < kSections;) {
      if (!check(kOrder[i])) sound = false;
    }
  };
  if (share) {
    share(4, job);
  } else {
    job(0);
  }
  if (!sound) return nullptr;
  IndexData::Parts parts{WordList::View(body[kWordBytes], u32s(kWordEnds)),
                         WordTrie::View(nodes(kTrie)),
                         WordList::View(body[kKeyBytes], u32s(kKeyEnds)),
                         WordTrie::View(nodes(kKeyTrie)),
                         u32s(kKeyOf),
                         u32s(kKeyStart),
                         u32s(kKeyWords)};
  verdict = IndexFileVerdict::kSound;
  return std::make_unique<IndexData>(*language, std::move(parts), std::move(keep));
}

}  // namespace dictionary_tool::suggest

/*
 * Lays an index out as one file image and shows such a file again as an index without copying its
 * arrays. ImageOfIndex hashes the arrays in chunks and puts a sealed header before them.
 * IndexOfFile goes the other way: ReadHeader first, then the places of the arrays, then each
 * chunk's hash and numbers, and last what joins the chunks, before it makes views into the bytes.
 * Writer and reader share the section order, the element sizes and the chunk size, so a change to
 * one of these changes the format.
 */
#include "spelling/suggest/index_file.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstddef>
#include <cstring>
#include <climits>
#include <cstdint>
#include <span>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace dictionary_tool::suggest {
namespace {

// The byte order and the version of the layout in one: a file of another
// machine's order or of another version never matches.
constexpr std::uint64_t kLayout = 0x0001'0000'0102'0304ull;
// Compared before any hash, so a file of another kind is kNotAnIndex and not kDamaged.
constexpr char kMagic[8] = {'q', 'v', 'd', 'i', 'c', 't', 'i', 'x'};

// The order here is the order of the arrays in the file. It also indexes kElement, the header's
// arrays and the `body` lists, whose initialisers must follow it.
enum Section : std::size_t {
  kWordBytes, kWordEnds, kTrie, kKeyBytes, kKeyEnds, kKeyTrie, kKeyOf, kKeyStart, kKeyWords, kSections
};
constexpr std::array<std::size_t, kSections> kElement = {1, 4, sizeof(TrieNode), 1, 4, sizeof(TrieNode), 4, 4, 4};

// Nodes are written and read as raw memory, so where their fields lie is part of the file format.
static_assert(offsetof(TrieNode, first_child) == 0 && offsetof(TrieNode, word) == 4 &&
              offsetof(TrieNode, child_count) == 8 && offsetof(TrieNode, letter) == 10);

// Copied to and from the file as one block. Its fields take 336 bytes with no gaps between them,
// which leaves room below the 496 that are hashed.
struct Header {
  char magic[8];
  std::uint64_t layout;
  std::uint64_t dictionary_size;
  std::uint64_t dictionary_hash[2];
  // Filled up with zeros; a name of eight letters has no zero after it, so read it with a length
  // limit.
  char language[8];
  std::uint64_t offset[kSections];
  std::uint64_t count[kSections];  // elements
  std::uint64_t hash[kSections][2];
};
// The hash of the header's whole room before it ends the room.
constexpr std::size_t kHashed = kIndexHeaderBytes - 16;
static_assert(sizeof(Header) <= kHashed);

ContentHash HashOfHeader(std::string_view room) { return HashContent(room.substr(0, kHashed)); }
// `file` must already hold kIndexHeaderBytes. The room is cleared first because the hash also
// covers the bytes between the Header and the hash itself, and it is taken only once the header is
// in place.
void SealHeader(std::string& file, const Header& h) {
  std::memset(file.data(), 0, kIndexHeaderBytes);
  std::memcpy(file.data(), &h, sizeof h);
  const ContentHash self = HashOfHeader(file);
  std::memcpy(file.data() + kHashed, &self.low, 8);
  std::memcpy(file.data() + kHashed + 8, &self.high, 8);
}

// Rounds up to a multiple of eight: 13 gives 16, and 16 stays 16.
std::uint64_t Aligned(std::uint64_t n) { return (n + 7) / 8 * 8; }

std::string_view AsBytes(const void* data, std::size_t size) { return {static_cast<const char*>(data), size}; }

// Nodes as they lie in memory: the builder lays a tree out breadth first,
// and every byte of a node is known.
std::string_view NodeBytes(std::span<const TrieNode> nodes) { return AsBytes(nodes.data(), nodes.size_bytes()); }

// Sections are hashed by chunks, which the checks share out, and the hash
// of a section is that of its chunks' hashes. A chunk holds whole elements
// of every size.
constexpr std::size_t kChunk = std::size_t{12} << 16;

// ImageOfIndex and IndexOfFile work out this same value from chunks hashed side by side, so the
// three must stay in step: low before high, chunks in order. Empty bytes have no chunks and give
// the hash of nothing.
ContentHash ChunkedHash(std::string_view bytes) {
  std::vector<std::uint64_t> hashes;
  for (std::size_t at = 0; at < bytes.size(); at += kChunk) {
    const ContentHash h = HashContent(bytes.substr(at, kChunk));
    hashes.push_back(h.low);
    hashes.push_back(h.high);
  }
  return HashContent(AsBytes(hashes.data(), hashes.size() * 8));
}

// Unsigned comparisons four at a time with SSE2's signed ones.
#if defined(__SSE2__)
__m128i Biased(const std::uint32_t* p) {
  // Flipping the top bit turns unsigned order into signed order: 0 becomes the lowest signed
  // number and 0x80000000 becomes 0. The load needs no 16-byte alignment.
  return _mm_xor_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)), _mm_set1_epi32(INT32_MIN));
}
#endif

// ends[from, to) never fall and never pass `bytes`.
bool EndsFit(std::span<const std::uint32_t> ends, std::size_t from, std::size_t to, std::size_t bytes) {
  if (from == to) return true;
  // The first end is held against the last one of the chunk before, so a fall between two chunks
  // is seen too.
  bool ok = from == 0 || ends[from] >= ends[from - 1];
  std::size_t i = from + 1;
#if defined(__SSE2__)
  __m128i fall = _mm_setzero_si128();
  // Sets four ends against the four just before them; starting at from + 1 keeps i - 1 inside the
  // range.
  for (; i + 4 <= to; i += 4) fall = _mm_or_si128(fall, _mm_cmpgt_epi32(Biased(&ends[i - 1]), Biased(&ends[i])));
  ok &= _mm_movemask_epi8(fall) == 0;
#endif
  for (; i < to; ++i) ok &= ends[i] >= ends[i - 1];
  // When the ends never fall, the last is the largest, so one comparison bounds them all.
  return ok && ends[to - 1] <= bytes;
}

// The empty range is passed before the limit is looked at, so an index with no words or keys gets
// through with limit 0.
bool AllBelow(std::span<const std::uint32_t> values, std::size_t from, std::size_t to, std::uint64_t limit) {
  if (from == to) return true;
  if (limit == 0) return false;
  // Testing for <= limit - 1 keeps the bound in 32 bits even when the limit is 2^32 or more. A
  // limit of 5 gives 4.
  const std::uint32_t most = limit - 1 > UINT32_MAX ? UINT32_MAX : static_cast<std::uint32_t>(limit - 1);
  bool ok = true;
  std::size_t i = from;
#if defined(__SSE2__)
  const __m128i top = _mm_set1_epi32(static_cast<std::int32_t>(most ^ 0x80000000u));
  __m128i over = _mm_setzero_si128();
  for (; i + 4 <= to; i += 4) over = _mm_or_si128(over, _mm_cmpgt_epi32(Biased(&values[i]), top));
  ok = _mm_movemask_epi8(over) == 0;
#endif
  for (; i < to; ++i) ok &= values[i] <= most;
  return ok;
}

// What one chunk of nodes shows of the tree: every node's children lie
// after it and within the nodes, every word number names a word, and the
// children of the nodes follow one another, from `start` on (the first
// child of the chunk's first parent) for `children` nodes.
struct NodeRun {
  bool ok = true;
  bool parents = false;  // a node of the run has children
  std::uint64_t start = 0, children = 0;
};

// Looks at one chunk alone, so it can't tell whether the first parent's children start in the
// right place; it reports that start and IndexOfFile compares it with the chunks before. If node 0
// has two children from 1 and node 1 has three from 3, `next` goes 1, 3, 6, and there must be at
// least 6 nodes.
NodeRun CheckNodes(std::span<const TrieNode> nodes, std::size_t from, std::size_t to, std::uint64_t words) {
  NodeRun run;
  std::uint64_t next = 0;  // where the next parent's children must start, run.start + the children so far
  bool ok = true;
  for (std::size_t i = from; i < to; ++i) {
    const TrieNode& n = nodes[i];
    ok &= n.word == kNoWord || n.word < words;
    if (n.child_count == 0) continue;
    if (!run.parents) {
      run.parents = true;
      run.start = next = n.first_child;
    }
    // A child always lies after its parent, so a walk down the tree can't go round in a circle.
    ok &= n.first_child == next && n.first_child > i;
    next += n.child_count;
  }
  run.children = next - run.start;
  // `next` only grows, and in 64 bits, so this one test bounds the children of every parent in the
  // run.
  run.ok = ok && next <= nodes.size();
  return run;
}

}  // namespace

// Nothing of the arrays is copied: the pieces are views of the index, of the header in `own` and
// of constant zeros.
IndexFileImage ImageOfIndex(const IndexData& index, const DictionaryKey& dictionary, const WordList::Share& share) {
  IndexFileImage image;
  image.own.reserve(1);  // the pieces point into it: no moving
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
  body[kTrie] = NodeBytes(index.trie.nodes);
  body[kKeyTrie] = NodeBytes(index.key_trie.nodes);
  // The chunks' hashes side by side.
  std::vector<std::pair<std::size_t, std::size_t>> chunks;  // section, chunk
  for (std::size_t s = 0; s < kSections; ++s) {
    // An empty section adds no chunk. One of 1000000 bytes adds two, of 786432 and 213568 bytes.
    for (std::size_t at = 0; at < body[s].size(); at += kChunk) chunks.emplace_back(s, at / kChunk);
  }
  std::vector<ContentHash> chunk_hashes(chunks.size());
  std::atomic<std::size_t> next{0};
  const auto work = [&](std::size_t) {
    // Each call takes the next chunk nobody has taken and writes to that chunk's own slot, so no
    // lock is needed. A call that comes late finds the counter past the end and stops.
    for (std::size_t i; (i = next.fetch_add(1)) < chunks.size();)
      chunk_hashes[i] = HashContent(body[chunks[i].first].substr(chunks[i].second * kChunk, kChunk));
  };
  if (share && chunks.size() > 1) {
    share(8, work);
  } else {
    work(0);
  }
  std::array<std::vector<std::uint64_t>, kSections> section_hashes;
  // Goes by chunk number and not by which finished first, so the section hashes don't depend on
  // the threads.
  for (std::size_t i = 0; i < chunks.size(); ++i) {
    section_hashes[chunks[i].first].push_back(chunk_hashes[i].low);
    section_hashes[chunks[i].first].push_back(chunk_hashes[i].high);
  }

  Header h{};
  std::memcpy(h.magic, kMagic, sizeof kMagic);
  h.layout = kLayout;
  h.dictionary_size = dictionary.size;
  h.dictionary_hash[0] = dictionary.hash.low;
  h.dictionary_hash[1] = dictionary.hash.high;
  std::memcpy(h.language, index.language.name.data(), std::min<std::size_t>(index.language.name.size(), 8));
  std::uint64_t at = kIndexHeaderBytes;
  // With 13 bytes of words the first array lies at 512 and ends at 525, so the second starts at
  // 528.
  for (std::size_t s = 0; s < kSections; ++s) {
    h.offset[s] = at;
    h.count[s] = body[s].size() / kElement[s];
    const ContentHash hash = HashContent(AsBytes(section_hashes[s].data(), section_hashes[s].size() * 8));
    h.hash[s][0] = hash.low;
    h.hash[s][1] = hash.high;
    at = Aligned(at + body[s].size());
  }
  // The header comes last because it needs every hash and offset, yet it is the first piece.
  std::string& header = image.own.emplace_back(kIndexHeaderBytes, '\0');
  SealHeader(header, h);
  image.pieces.push_back(header);
  static constexpr char kZeros[8] = {};
  for (std::size_t s = 0; s < kSections; ++s) {
    image.pieces.push_back(body[s]);
    // The zeros that bring the file to the next offset, 3 of them after 13 bytes. The size alone
    // tells how many, as each array starts on a multiple of eight.
    if (const std::size_t pad = (8 - body[s].size() % 8) % 8; pad != 0) image.pieces.emplace_back(kZeros, pad);
  }
  return image;
}

namespace {

// The order of the tests picks the verdict. The header's own hash is tested before the
// dictionary's name, so a damaged name is kDamaged and not kOtherDictionary.
IndexFileVerdict ReadHeader(std::string_view start, const DictionaryKey& dictionary, Header& h) {
  if (start.size() < kIndexHeaderBytes) return IndexFileVerdict::kNotAnIndex;
  std::memcpy(&h, start.data(), sizeof h);
  if (std::memcmp(h.magic, kMagic, sizeof kMagic) != 0 || h.layout != kLayout) return IndexFileVerdict::kNotAnIndex;
  const ContentHash self = HashOfHeader(start);
  std::uint64_t stored[2];
  std::memcpy(stored, start.data() + kHashed, sizeof stored);
  if (self.low != stored[0] || self.high != stored[1]) return IndexFileVerdict::kDamaged;
  if (h.dictionary_size != dictionary.size || h.dictionary_hash[0] != dictionary.hash.low ||
      h.dictionary_hash[1] != dictionary.hash.high)
    return IndexFileVerdict::kOtherDictionary;
  return IndexFileVerdict::kSound;
}

}  // namespace

// Reads the header alone, so kSound here says nothing about the arrays as they now lie.
IndexFileVerdict JudgeIndexHeader(std::string_view start, const DictionaryKey& dictionary) {
  Header h{};
  return ReadHeader(start, dictionary, h);
}

// `verdict` is set ahead of each group of tests to what a failure there means, so a plain return
// of nullptr leaves the right one behind.
std::unique_ptr<IndexData> IndexOfFile(std::string_view bytes, const DictionaryKey& dictionary,
                                       std::shared_ptr<const void> keep, const WordList::Share& share,
                                       IndexFileVerdict& verdict) {
  Header h{};
  verdict = ReadHeader(bytes, dictionary, h);
  if (verdict != IndexFileVerdict::kSound) return nullptr;
  verdict = IndexFileVerdict::kNotAnIndex;
  // The offsets are multiples of eight from the start of `bytes`, so the arrays are aligned only
  // if that start is.
  if (reinterpret_cast<std::uintptr_t>(bytes.data()) % 8 != 0) return nullptr;
  verdict = IndexFileVerdict::kDamaged;
  const Language* language = LanguageNamed(std::string_view(h.language, strnlen(h.language, sizeof h.language)));
  if (language == nullptr) return nullptr;
  // The arrays one after the other from the header's end, each on its
  // eight-byte boundary, the bytes between them 0, nothing after the last:
  // no byte of the file goes unchecked.
  std::array<std::string_view, kSections> body;
  std::uint64_t at = kIndexHeaderBytes;
  for (std::size_t s = 0; s < kSections; ++s) {
    // `at` is held against the size before the subtraction, which would otherwise wrap, and the
    // room is divided because a huge count times the element size could overflow.
    if (h.offset[s] != at || at > bytes.size() || h.count[s] > (bytes.size() - at) / kElement[s]) return nullptr;
    body[s] = bytes.substr(at, h.count[s] * kElement[s]);
    const std::uint64_t end = at + body[s].size();
    at = Aligned(end);
    if (at > bytes.size()) return nullptr;
    for (std::uint64_t i = end; i < at; ++i) {
      if (bytes[i] != '\0') return nullptr;
    }
  }
  if (at != bytes.size()) return nullptr;
  const std::uint64_t words = h.count[kWordEnds], keys = h.count[kKeyEnds];
  // Each word has one key and one place in key_words. key_start has one entry more than there are
  // keys, so it is never empty and front() below may be called.
  if (h.count[kKeyOf] != words || h.count[kKeyWords] != words || h.count[kKeyStart] != keys + 1) return nullptr;
  // A mapped file starts on a page, so its aligned offsets hold aligned
  // arrays.
  const auto u32s = [&](Section s) {
    return std::span<const std::uint32_t>(reinterpret_cast<const std::uint32_t*>(body[s].data()), h.count[s]);
  };
  const auto nodes = [&](Section s) {
    return std::span<const TrieNode>(reinterpret_cast<const TrieNode*>(body[s].data()), h.count[s]);
  };
  // Each chunk's hash and numbers, side by side; then what ties the chunks
  // of an array together.
  struct Job {
    Section section;
    std::size_t chunk;
  };
  std::vector<Job> jobs;
  std::array<std::size_t, kSections> first_job{};
  for (std::size_t s = 0; s < kSections; ++s) {
    // An empty section gets the same first job as the section after it, which makes its range of
    // jobs empty.
    first_job[s] = jobs.size();
    for (std::size_t at = 0; at < body[s].size(); at += kChunk) jobs.push_back({static_cast<Section>(s), at / kChunk});
  }
  std::vector<ContentHash> hashes(jobs.size());
  std::vector<NodeRun> runs(jobs.size());
  std::atomic<bool> sound{true};
  const auto check = [&](const Job& job) {
    // Turns the chunk into a range of elements, the same bytes that its hash covers.
    const std::size_t per = kChunk / kElement[job.section];
    const std::size_t from = job.chunk * per, to = std::min<std::size_t>(from + per, h.count[job.section]);
    switch (job.section) {
      case kWordEnds: return EndsFit(u32s(kWordEnds), from, to, body[kWordBytes].size());
      case kKeyEnds: return EndsFit(u32s(kKeyEnds), from, to, body[kKeyBytes].size());
      case kKeyStart: return EndsFit(u32s(kKeyStart), from, to, static_cast<std::size_t>(words));
      case kKeyOf: return AllBelow(u32s(kKeyOf), from, to, keys);
      case kKeyWords: return AllBelow(u32s(kKeyWords), from, to, words);
      case kTrie:
      case kKeyTrie: {
        // The job's number comes from its address, so `check` must be given an element of `jobs`
        // and not a copy.
        const std::size_t i = static_cast<std::size_t>(&job - jobs.data());
        runs[i] = CheckNodes(nodes(job.section), from, to, job.section == kTrie ? words : keys);
        return runs[i].ok;
      }
      // The two sections of letters hold no numbers that lead anywhere; their hash is the whole
      // check.
      default: return true;
    }
  };
  std::atomic<std::size_t> next{0};
  const auto work = [&](std::size_t) {
    for (std::size_t i; (i = next.fetch_add(1)) < jobs.size();) {
      hashes[i] = HashContent(body[jobs[i].section].substr(jobs[i].chunk * kChunk, kChunk));
      // The flag only ever goes from true to false, so it doesn't matter which thread writes last.
      if (!check(jobs[i])) sound = false;
    }
  };
  if (share && jobs.size() > 1) {
    share(8, work);
  } else {
    work(0);
  }
  if (!sound) return nullptr;
  for (std::size_t s = 0; s < kSections; ++s) {
    const std::size_t end = s + 1 < kSections ? first_job[s + 1] : jobs.size();
    std::vector<std::uint64_t> parts;
    for (std::size_t i = first_job[s]; i < end; ++i) {
      parts.push_back(hashes[i].low);
      parts.push_back(hashes[i].high);
    }
    const ContentHash hash = HashContent(AsBytes(parts.data(), parts.size() * 8));
    if (hash.low != h.hash[s][0] || hash.high != h.hash[s][1]) return nullptr;
    if (s == kTrie || s == kKeyTrie) {
      // The children of all parents follow one another from node 1 on.
      std::uint64_t expect = 1;
      for (std::size_t i = first_job[s]; i < end; ++i) {
        if (!runs[i].parents) continue;
        // Node 0 is nobody's child, so the count starts at 1. If the first chunk's parents have
        // 500000 children, the next chunk with parents must start at 500001.
        if (runs[i].start != expect) return nullptr;
        expect += runs[i].children;
      }
      // Also turns away a tree of no nodes, since `expect` is at least 1: even an empty tree needs
      // its root.
      if (expect > h.count[s]) return nullptr;
    }
  }
  // EndsFit only showed that the ends stay within their limit. Here the last must reach it
  // exactly, so that no letters are left over and the keys together take in every word.
  const auto last = [&](Section s) { return h.count[s] == 0 ? 0 : u32s(s)[h.count[s] - 1]; };
  if (last(kWordEnds) != body[kWordBytes].size() || last(kKeyEnds) != body[kKeyBytes].size() ||
      u32s(kKeyStart).front() != 0 || last(kKeyStart) != words)
    return nullptr;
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

// The magic, the layout, the language, the offsets and the counts stay as they came, so a file
// wrong in those is still turned away.
std::string ResealedIndexFile(std::string_view bytes, const DictionaryKey& dictionary) {
  std::string out(bytes);
  if (out.size() < kIndexHeaderBytes) return out;
  Header h{};
  std::memcpy(&h, out.data(), sizeof h);
  h.dictionary_size = dictionary.size;
  h.dictionary_hash[0] = dictionary.hash.low;
  h.dictionary_hash[1] = dictionary.hash.high;
  for (std::size_t s = 0; s < kSections; ++s) {
    // A section that doesn't lie within the bytes can't be hashed and keeps the hash it had.
    if (h.offset[s] > out.size() || h.count[s] > (out.size() - h.offset[s]) / kElement[s]) continue;
    const ContentHash hash = ChunkedHash(std::string_view(out).substr(h.offset[s], h.count[s] * kElement[s]));
    h.hash[s][0] = hash.low;
    h.hash[s][1] = hash.high;
  }
  std::string header(kIndexHeaderBytes, '\0');
  SealHeader(header, h);
  std::memcpy(out.data(), header.data(), kIndexHeaderBytes);
  return out;
}

}  // namespace dictionary_tool::suggest

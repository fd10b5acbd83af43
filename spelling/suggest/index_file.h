// A suggestion index as a file that is mapped and used where it lies, not
// parsed: a header, then the index's arrays as they lie in memory. The
// header names the dictionary (the hash and size of its bytes) and holds a
// hash of each array; a file is used only when its header is whole, names
// the dictionary, every array's hash matches and every number in it that
// leads to another place lies within the file (so that even a forged file
// with right hashes cannot lead a search astray).
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "spelling/content_hash.h"
#include "spelling/suggest/index_data.h"

namespace dictionary_tool::suggest {

// A dictionary by its bytes.
struct DictionaryKey {
  ContentHash hash;
  std::uint64_t size = 0;
  bool operator==(const DictionaryKey&) const = default;
};

// The header's room at the start of a file; the arrays follow.
inline constexpr std::size_t kIndexHeaderBytes = 512;

// The file's bytes: pieces to write one after the other (most point into
// the index, which must outlive them).
struct IndexFileImage {
  std::vector<std::string_view> pieces;
  std::vector<std::string> own;  // what the pieces show that the index does not hold as it is written
};
// `share` hashes the arrays side by side.
IndexFileImage ImageOfIndex(const IndexData& index, const DictionaryKey& dictionary,
                            const WordList::Share& share = {});

enum class IndexFileVerdict { kSound, kNotAnIndex, kOtherDictionary, kDamaged };

// Whether the start of a file (its first kIndexHeaderBytes or fewer) is a
// whole header that names the dictionary: the index was written from these
// bytes, which were checked whole before.
IndexFileVerdict JudgeIndexHeader(std::string_view start, const DictionaryKey& dictionary);

// The index shown where it lies in `bytes`, every part checked; `keep`
// holds the bytes for as long as the index lives. nullptr and the verdict
// when the file is not the sound index of this dictionary. `share` runs
// the checks of the arrays side by side.
std::unique_ptr<IndexData> IndexOfFile(std::string_view bytes, const DictionaryKey& dictionary,
                                       std::shared_ptr<const void> keep, const WordList::Share& share,
                                       IndexFileVerdict& verdict);

// For tests and the fuzz target: the bytes with a header made to fit them
// (the dictionary's name and every hash), as a forger would make it, so
// that the checks behind the hashes are reached. Bytes too short for a
// header come back as they are.
std::string ResealedIndexFile(std::string_view bytes, const DictionaryKey& dictionary);

}  // namespace dictionary_tool::suggest

// Building dictionary files byte by byte for tests.
#pragma once
#include <cstdint>
#include <initializer_list>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "dictionary/aux_dict_reader.h"
#include "dictionary/main_dict_format.h"
#include "dictionary/main_dict_writer.h"
#include "dictionary/word_coding.h"
#include "pc/testing/scratch_dir.h"

namespace dictionary::testing {

inline std::string Bytes(std::initializer_list<int> values) {
  std::string s;
  for (int v : values) s += static_cast<char>(v);
  return s;
}

inline void PutOffset(std::string& file, std::size_t at, std::uint32_t value) {
  StoreOffset(reinterpret_cast<std::uint8_t*>(file.data() + at), value);
}

// Where directory entry b of each kind of file lies.
inline std::size_t MainEntry(std::size_t bin) { return kDirectoryOffset + 4 * bin; }
inline std::size_t AuxEntry(std::size_t bin) { return kAuxDirectoryOffset + 4 * bin; }

// Header and directory of a main dictionary, with the given chain offsets.
inline std::string MainHead(const std::map<int, std::uint32_t>& entries) {
  std::string head(kMainDataOffset, '\0');
  head.replace(0, kMainHeaderSize, kMainHeaderSize, ' ');
  head[0] = 52;
  head.replace(1, kMainHeaderText.size(), kMainHeaderText);
  head[kMainHeaderSize - 1] = 0x1A;
  for (const auto& [bin, offset] : entries) PutOffset(head, MainEntry(bin), offset);
  return head;
}

// An auxiliary dictionary: the chains laid out in the order given, each
// behind the one before, starting at the data area.
inline std::string AuxFile(const std::vector<std::pair<int, std::string>>& chains) {
  std::string file(kAuxHeaderSize, '\0');
  for (const auto& [bin, bytes] : chains) {
    PutOffset(file, AuxEntry(bin), static_cast<std::uint32_t>(file.size()));
    file += bytes;
  }
  return file;
}

// The bytes of a main dictionary of the words, as the writer makes it
// (empty when it failed, which the caller's test then shows).
template <typename Words>
std::string MainDictionaryOf(const Words& words) {
  std::set<std::pair<int, std::string>> records;
  for (const std::string& w : words) records.insert({WordBin(w), EncodeWord(w)});
  pc::testing::ScratchDir dir;
  MainDictWriter writer;
  if (!writer.Create(dir.PathOf("MADE.LEX"))) return {};
  for (const auto& [bin, coded] : records)
    if (writer.AddWord(bin, coded) != AddResult::kAdded) return {};
  if (!writer.Finish() || !writer.Close()) return {};
  return dir.Read("MADE.LEX");
}

}  // namespace dictionary::testing

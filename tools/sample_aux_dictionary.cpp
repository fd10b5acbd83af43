/*
 * Turns a word list into auxiliary dictionary bytes: a zero-filled header holding a directory of
 * chain offsets, then one chain for each bin that has words. WordsOfLines splits raw text into
 * words; SampleAuxDictionary runs its input through StorableWords, deals the result into bins and
 * codes each word against the one before it. That coding relies on the sorted, duplicate-free
 * order StorableWords gives.
 */
#include "tools/sample_aux_dictionary.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace tools {
namespace {

constexpr std::size_t kHeaderSize = 3976;
constexpr std::size_t kDirectoryOffset = 128;
constexpr std::size_t kBins = 481;
constexpr std::size_t kMaxWord = 50;
constexpr std::size_t kMaxShared = 15;  // the count is a byte below 16

// Bytes below 16 are refused because in a chain they are shared counts, and bytes from 128 up
// because the high bit marks a doubled letter.
bool Storable(std::string_view word) {
  if (word.empty() || word.size() > kMaxWord) return false;
  return std::all_of(word.begin(), word.end(), [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte >= 16 && byte < 128;
  });
}

// Words of one first letter share a bin; everything else goes to bin 0.
std::size_t BinOf(std::string_view word) {
  const char first = word[0];
  if (first >= 'a' && first <= 'z') return static_cast<std::size_t>(first - 'a') + 1;
  if (first >= 'A' && first <= 'Z') return static_cast<std::size_t>(first - 'A') + 27;
  return 0;
}

void PutNumber(std::string& file, std::size_t at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) file[at + static_cast<std::size_t>(i)] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

// The letters after the shared part: a pair of the same letter is one byte
// with the high bit set.
void AppendLetters(std::string& chain, std::string_view letters) {
  // A run of three is a pair and a single: "aaa" becomes 0xE1, then 'a'.
  for (std::size_t i = 0; i < letters.size(); ++i) {
    if (i + 1 < letters.size() && letters[i] == letters[i + 1]) {
      chain.push_back(static_cast<char>(static_cast<unsigned char>(letters[i]) | 0x80));
      ++i;
    } else {
      chain.push_back(letters[i]);
    }
  }
}

}  // namespace

std::vector<std::string> StorableWords(const std::vector<std::string>& words) {
  std::vector<std::string> kept;
  for (const std::string& w : words)
    if (Storable(w)) kept.push_back(w);
  std::sort(kept.begin(), kept.end());
  kept.erase(std::unique(kept.begin(), kept.end()), kept.end());
  return kept;
}

std::string SampleAuxDictionary(const std::vector<std::string>& words) {
  std::array<std::vector<std::string>, kBins> bins;
  for (std::string& w : StorableWords(words)) bins[BinOf(w)].push_back(std::move(w));
  std::string file(kHeaderSize, '\0');
  for (std::size_t bin = 0; bin < kBins; ++bin) {
    if (bins[bin].empty()) continue;
    // The chain begins at the current end of the file; an empty bin keeps directory entry 0.
    PutNumber(file, kDirectoryOffset + bin * 4, static_cast<std::uint32_t>(file.size()));
    std::string_view previous;
    for (const std::string& w : bins[bin]) {
      // Stopping at size - 1 leaves at least one letter to write. After "apple", "apply" shares 4
      // and is stored as 'y', 4.
      std::size_t shared = 0;
      // Sorted and each once, so a word never lies wholly inside the one before.
      while (shared < previous.size() && shared < w.size() - 1 && shared < kMaxShared && previous[shared] == w[shared])
        ++shared;
      AppendLetters(file, std::string_view(w).substr(shared));
      file.push_back(static_cast<char>(shared));
      previous = w;
    }
    // A zero where a letter would stand ends the chain; a shared count of 0 comes after letters
    // instead.
    file.push_back('\0');
  }
  return file;
}

std::vector<std::string> WordsOfLines(std::string_view text) {
  std::vector<std::string> words;
  while (!text.empty()) {
    // Without a newline find gives npos, which min turns into the rest of the text.
    const std::size_t end = std::min(text.find('\n'), text.size());
    std::string_view line = text.substr(0, end);
    text.remove_prefix(std::min(end + 1, text.size()));
    while (!line.empty() && static_cast<unsigned char>(line.back()) <= ' ') line.remove_suffix(1);
    while (!line.empty() && static_cast<unsigned char>(line.front()) <= ' ') line.remove_prefix(1);
    if (!line.empty()) words.emplace_back(line);
  }
  return words;
}

}  // namespace tools

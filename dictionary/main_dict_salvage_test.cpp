#include "dictionary/main_dict_salvage.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "dictionary/dictionary_test_support.h"
#include "dictionary/main_dict_writer.h"
#include "dictionary/word_coding.h"
#include "pc/testing/scratch_dir.h"

namespace dictionary {
namespace {

using Words = std::set<std::string>;

Words MadeWords() {
  Words words;
  for (int i = 1; i <= 400; ++i) {
    std::string w;
    for (long x = i * 7919L % 1000003; x > 0; x /= 26) w += static_cast<char>('a' + x % 26);
    words.insert(w);
  }
  return words;
}

struct Salvaged {
  SalvageResult result;
  Words words;
};

Salvaged Salvage(const std::string& file) {
  Salvaged s;
  int last_bin = -1;
  std::string last_coded;
  s.result = SalvageMainDict(file, [&](int bin, std::string_view coded, std::string_view word) {
    // In the order a writer takes.
    EXPECT_TRUE(bin > last_bin || (bin == last_bin && coded > last_coded)) << word;
    last_bin = bin;
    last_coded = std::string(coded);
    EXPECT_EQ(WordBin(word), bin);
    s.words.insert(std::string(word));
  });
  EXPECT_EQ(s.result.words, s.words.size());
  return s;
}

std::uint32_t Entry(const std::string& file, int bin) {
  return LoadOffset(reinterpret_cast<const std::uint8_t*>(file.data()) + kDirectoryOffset + 4 * static_cast<std::size_t>(bin));
}

// The chains of a sound file: bin, start, and the first byte after it.
struct Chain {
  int bin;
  std::uint32_t start, end;
};
std::vector<Chain> Chains(const std::string& file) {
  std::vector<Chain> chains;
  for (int bin = 0; bin < kBinCount; ++bin) {
    if (Entry(file, bin) == 0) continue;
    if (!chains.empty()) chains.back().end = Entry(file, bin);
    chains.push_back({bin, Entry(file, bin), 0});
  }
  chains.back().end = static_cast<std::uint32_t>(file.size());
  return chains;
}

Words WordsOfBins(const Words& words, const std::set<int>& bins, bool in) {
  Words out;
  for (const std::string& w : words)
    if ((bins.count(WordBin(w)) != 0) == in) out.insert(w);
  return out;
}

TEST(MainDictSalvageTest, EachDamageLosesOnlyTheWordsItTouches) {
  const Words all = MadeWords();
  const std::string sound = testing::MainDictionaryOf(all);
  const std::vector<Chain> chains = Chains(sound);
  ASSERT_GT(chains.size(), 100u);
  const Chain middle = chains[chains.size() / 2];
  const Chain after = chains[chains.size() / 2 + 1];
  ASSERT_GT(middle.end - middle.start, 4u) << "a chain of two words at least";

  struct Case {
    std::string name;
    std::string file;
    Words kept;                // exactly these
    std::vector<int> unread;   // bins
    bool whole;
  };
  std::vector<Case> cases;
  cases.push_back({"sound", sound, all, {}, true});
  {
    std::string f = sound;  // the entry of a chain past the end of the file
    f[kDirectoryOffset + 4 * static_cast<std::size_t>(middle.bin) + 3] ^= 0x40;
    cases.push_back({"a chain's directory entry flipped", f, all, {}, true});
  }
  {
    std::string f = sound;
    testing::PutOffset(f, kDirectoryOffset + 4 * static_cast<std::size_t>(middle.bin), 0);
    cases.push_back({"a chain's directory entry zeroed", f, all, {}, true});
  }
  {
    std::string f = sound;  // an empty bin's entry pointing into a chain
    int empty = 1;
    while (Entry(sound, empty) != 0) ++empty;
    testing::PutOffset(f, kDirectoryOffset + 4 * static_cast<std::size_t>(empty), middle.start + 1);
    cases.push_back({"an empty bin's entry naming bytes inside a chain", f, all, {}, true});
  }
  {
    std::string f = sound;  // as a writer stopped before its directory leaves it
    for (int bin = 0; bin < kBinCount; ++bin) testing::PutOffset(f, kDirectoryOffset + 4 * static_cast<std::size_t>(bin), 0);
    cases.push_back({"no directory at all", f, all, {}, true});
  }
  {
    std::string f = sound;
    f[after.start - 1] = 0x01;  // the end byte of the middle chain
    cases.push_back({"a chain's end byte no longer 0", f, all, {}, true});
  }
  {
    std::string f = sound;
    f[5] ^= 0x20;
    Case c{"the header's text", f, all, {}, true};
    cases.push_back(c);
  }
  {
    // The middle chain's first record made to take over a byte: none of its
    // words can be read, all the others can.
    std::string f = sound;
    f[middle.start] = static_cast<char>(f[middle.start] | 0x20);
    cases.push_back({"a chain's first record damaged", f, WordsOfBins(all, {middle.bin}, false), {middle.bin}, false});
  }
  {
    // A file cut in the middle chain: the chains before it are whole; the
    // bins after it are lost with their bytes.
    const std::string f = sound.substr(0, middle.end - 2);
    std::set<int> before;
    std::vector<int> lost;
    for (const Chain& c : chains) (c.end <= middle.start ? before.insert(c.bin), 0 : (lost.push_back(c.bin), 0));
    Salvaged s = Salvage(f);
    EXPECT_EQ(WordsOfBins(s.words, before, true), WordsOfBins(all, before, true));
    // The middle chain's words up to the cut record (the last one) are kept.
    const Words middle_words = WordsOfBins(all, {middle.bin}, true);
    EXPECT_EQ(WordsOfBins(s.words, {middle.bin}, true).size(), middle_words.size() - 1);
    std::vector<int> unread;
    for (const SalvagedBin& b : s.result.unread_bins) unread.push_back(b.bin);
    EXPECT_EQ(unread, lost);
    EXPECT_EQ(s.result.unread_bins.front().words_kept, middle_words.size() - 1);
    EXPECT_FALSE(s.result.Whole());
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Salvaged s = Salvage(c.file);
    EXPECT_FALSE(s.result.not_a_dictionary);
    EXPECT_EQ(s.words, c.kept);
    std::vector<int> unread;
    for (const SalvagedBin& b : s.result.unread_bins) unread.push_back(b.bin);
    EXPECT_EQ(unread, c.unread);
    EXPECT_EQ(s.result.Whole(), c.whole);
  }
}

// Where the directory names a chain whose first word belongs to another bin,
// the word is damaged, even where it would pass for a chain of its own bin
// found by its place.
TEST(MainDictSalvageTest, AWordUnderAnotherBinsChainEndsThatChainOnly) {
  const int tea = WordBin("tea"), zebra = WordBin("zebra");
  ASSERT_LT(tea + 1, zebra);
  struct Case {
    const char* name;
    int filed_under;  // the bin "tea" is filed under
  };
  for (const Case& c : {Case{"a bin before its own", 0}, Case{"the bin after its own", tea + 1}}) {
    SCOPED_TRACE(c.name);
    pc::testing::ScratchDir dir;
    MainDictWriter writer;
    ASSERT_TRUE(writer.Create(dir.PathOf("D.LEX")));
    writer.AddWord(c.filed_under, EncodeWord("tea"));
    writer.AddWord(zebra, EncodeWord("zebra"));
    writer.Finish();
    writer.Close();
    const Salvaged s = Salvage(dir.Read("D.LEX"));
    EXPECT_EQ(s.words, Words{"zebra"});
    ASSERT_EQ(s.result.unread_bins.size(), 1u);
    EXPECT_EQ(s.result.unread_bins[0].bin, c.filed_under);
    EXPECT_EQ(s.result.unread_bins[0].words_kept, 0u);
  }
}

TEST(MainDictSalvageTest, FilesWithoutChainsGiveNoWords) {
  const std::string sound = testing::MainDictionaryOf(MadeWords());
  struct Case {
    const char* name;
    std::string file;
    bool not_a_dictionary, directory_cut, whole;
  };
  const Case cases[] = {
      {"0 bytes", "", false, false, true},
      {"a word list", std::string("apple\nbanana\n") + std::string(20000, 'x'), true, false, false},
      {"cut inside the header", sound.substr(0, 40), true, false, false},
      {"cut inside the directory", sound.substr(0, 9000), false, true, false},
      {"a dictionary without words", testing::MainDictionaryOf(Words{}), false, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Salvaged s = Salvage(c.file);
    EXPECT_TRUE(s.words.empty());
    EXPECT_EQ(s.result.not_a_dictionary, c.not_a_dictionary);
    EXPECT_EQ(s.result.directory_cut, c.directory_cut);
    if (!c.not_a_dictionary) {
      EXPECT_EQ(s.result.Whole(), c.whole);
    }
  }
}

// Whatever bit is flipped, every word whose chain the flip did not touch is
// kept, and nothing is kept that the chains before the damage do not hold.
TEST(MainDictSalvageTest, AnyFlippedBitKeepsTheWordsOfEveryOtherChain) {
  const Words all = MadeWords();
  const std::string sound = testing::MainDictionaryOf(all);
  const std::vector<Chain> chains = Chains(sound);
  for (std::size_t at = 0; at < sound.size(); at += 7) {
    std::string f = sound;
    const int bit = static_cast<int>(at % 8);
    f[at] = static_cast<char>(f[at] ^ (1 << bit));
    SCOPED_TRACE("byte " + std::to_string(at) + " bit " + std::to_string(bit));
    const Salvaged s = Salvage(f);
    std::set<int> touched;
    for (const Chain& c : chains)
      if (at >= c.start && at < c.end) touched.insert(c.bin);
    const Words untouched = WordsOfBins(all, touched, false);
    for (const std::string& w : untouched) EXPECT_EQ(s.words.count(w), 1u) << w;
    // A flip inside a chain may give another word, sound in every way.
    EXPECT_LE(WordsOfBins(s.words, touched, false), untouched);
  }
}

}  // namespace
}  // namespace dictionary

#include "dictionary/aux_dict_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "dictionary/complete_name.h"
#include "dictionary/dictionary_test_support.h"
#include "pc/testing/scratch_dir.h"

namespace dictionary {
namespace {

using testing::AuxFile;
using testing::Bytes;

struct Reading {
  std::vector<std::string> words;  // end markers left out
  int markers_before_end = 0;      // end markers met while not at the end
  bool last_word_came_with_end = false;
  std::uint32_t count = 0;
};

class AuxDictReaderTest : public ::testing::Test {
 protected:
  Reading ReadAll(const std::string& file) {
    dir_.Write("AUX.DIC", file);
    AuxDictReader reader;
    EXPECT_TRUE(reader.Open(dir_.PathOf("aux.dic")));
    Reading reading;
    // Used the way the distribution uses it: test the end, then fetch.
    while (!reader.AtEnd() && reading.words.size() < 100000) {
      const std::string word(reader.NextWord());
      EXPECT_EQ(word, reader.CurrentWord());
      if (word == kEndMarker) {
        if (!reader.AtEnd()) ++reading.markers_before_end;
        continue;
      }
      reading.words.push_back(word);
      reading.last_word_came_with_end = reader.AtEnd();
    }
    EXPECT_EQ(reader.NextWord(), kEndMarker);
    EXPECT_TRUE(reader.AtEnd());
    reading.count = reader.WordCount();
    EXPECT_EQ(reader.Close(), 0);
    return reading;
  }

  pc::testing::ScratchDir dir_;
};

// Words of three letters and a terminal byte filling one 512-byte block
// exactly, so that the byte after the last terminal byte is the first of the
// next block.
std::pair<std::string, std::vector<std::string>> OneBlockOfWords() {
  std::string chain;
  std::vector<std::string> words;
  for (int i = 0; i < static_cast<int>(kAuxBlockSize) / 4; ++i) {
    const std::string word = "q" + std::string(1, static_cast<char>('a' + i / 26)) +
                             std::string(1, static_cast<char>('a' + i % 26));
    chain += word + Bytes({0x00});
    words.push_back(word);
  }
  return {chain, words};
}

TEST_F(AuxDictReaderTest, Chains) {
  const auto [block, block_words] = OneBlockOfWords();
  std::vector<std::string> block_then_next = block_words;
  block_then_next.push_back("zz");
  struct Case {
    const char* what;
    std::vector<std::pair<int, std::string>> chains;
    std::vector<std::string> words;
  };
  const std::vector<Case> cases = {
      {"doubled letter, then a shared prefix", {{3, Bytes({0x62, 0xE5, 0x00, 0x6E, 0x03, 0x00})}}, {"bee", "been"}},
      {"doubled p", {{0, Bytes({0x61, 0xF0, 0x6C, 0x65, 0x00, 0x79, 0x04, 0x00})}}, {"apple", "apply"}},
      {"plain letters", {{480, "apple" + Bytes({0x00, 0x00})}}, {"apple"}},
      {"no chain at all", {}, {}},
      {"bins in ascending order, whatever the file order",
       {{200, "zed" + Bytes({0x00, 0x00})}, {7, "cat" + Bytes({0x00}) + "s" + Bytes({0x03, 0x00})},
        {100, "mouse" + Bytes({0x00, 0x00})}},
       {"cat", "cats", "mouse", "zed"}},
      {"a new chain takes nothing from the chain before",
       {{1, "ab" + Bytes({0x00, 0x00})}, {2, "cd" + Bytes({0x00, 0x00})}}, {"ab", "cd"}},
      // Damage: a count beyond the word before takes what is there.
      {"prefix count larger than the word before", {{5, "ab" + Bytes({0x00}) + "c" + Bytes({0x0F, 0x00})}}, {"ab", "abc"}},
      // A word of 60 letters keeps its first 50.
      {"doubled letters beyond fifty characters", {{9, std::string(30, '\xE1') + Bytes({0x00, 0x00})}},
       {std::string(50, 'a')}},
      // The chain's closing zero is the first byte of the next block: the
      // look-ahead finds it there, and no empty word comes between the chains.
      {"a chain that ends in the next block", {{20, block + Bytes({0x00})}, {21, "zz" + Bytes({0x00, 0x00})}},
       block_then_next},
  };
  for (const Case& c : cases) {
    const Reading reading = ReadAll(AuxFile(c.chains));
    EXPECT_EQ(reading.words, c.words) << c.what;
    EXPECT_EQ(reading.count, c.words.size()) << c.what;
    EXPECT_EQ(reading.markers_before_end, 0) << c.what;
  }
}

TEST_F(AuxDictReaderTest, TheEndOfTheFile) {
  // Ends directly after a terminal byte: the word comes with the end.
  Reading reading = ReadAll(AuxFile({{4, "ab" + Bytes({0x00}) + "c" + Bytes({0x01})}}));
  EXPECT_EQ(reading.words, (std::vector<std::string>{"ab", "ac"}));
  EXPECT_TRUE(reading.last_word_came_with_end);
  EXPECT_EQ(reading.count, 2u);

  // Ends inside a word: that word is not delivered.
  reading = ReadAll(AuxFile({{4, "ab" + Bytes({0x00}) + "cd"}}));
  EXPECT_EQ(reading.words, (std::vector<std::string>{"ab"}));
  EXPECT_EQ(reading.count, 1u);

  // A chain across the 512-byte block: the look-ahead reads the next block.
  std::string chain;
  std::vector<std::string> words;
  for (int i = 0; i < 200; ++i) {
    std::string word = "w" + std::string(1, static_cast<char>('a' + i % 26)) + std::string(1, static_cast<char>('a' + i / 26));
    chain += word + Bytes({0x00});
    words.push_back(word);
  }
  reading = ReadAll(AuxFile({{10, chain + Bytes({0x00})}, {11, "zz" + Bytes({0x00, 0x00})}}));
  words.push_back("zz");
  EXPECT_EQ(reading.words, words);
  // The same with every possible cut of the file's tail.
  const std::string file = AuxFile({{10, chain + Bytes({0x00})}});
  for (std::size_t cut = kAuxHeaderSize; cut < file.size(); cut += 37) {
    reading = ReadAll(file.substr(0, cut));
    const std::size_t whole = (cut - kAuxHeaderSize) / 4;
    ASSERT_EQ(reading.words.size(), whole) << cut;
  }
}

TEST_F(AuxDictReaderTest, AWordOfMoreThanFiftyBytesIsNoWord) {
  // Its terminal byte falls beyond the 50 bytes a word may take: the reader
  // gives the end marker for it and goes on with the next word.
  const Reading reading =
      ReadAll(AuxFile({{6, std::string(55, 'q') + Bytes({0x00}) + "ab" + Bytes({0x00, 0x00})}}));
  EXPECT_EQ(reading.words, (std::vector<std::string>{"ab"}));
  EXPECT_EQ(reading.markers_before_end, 1);
  EXPECT_EQ(reading.count, 1u);
}

TEST_F(AuxDictReaderTest, ShortOrWildDirectories) {
  std::string past_end = AuxFile({{3, "ab" + Bytes({0x00, 0x00})}});
  testing::PutOffset(past_end, testing::AuxEntry(300), 0x7FFFFFFF);
  std::string into_header = AuxFile({{3, "ab" + Bytes({0x00, 0x00})}});
  testing::PutOffset(into_header, testing::AuxEntry(1), 130);
  std::string chain_of_zero = AuxFile({{3, Bytes({0x00, 0x00})}, {4, "ab" + Bytes({0x00, 0x00})}});
  struct Case {
    const char* what;
    std::string file;
    std::vector<std::string> words;
  };
  const std::vector<Case> cases = {
      {"empty file", "", {}},
      {"directory cut short", AuxFile({{3, "ab" + Bytes({0x00, 0x00})}}).substr(0, 140), {}},
      {"entry past the end", past_end, {"ab"}},
      {"entry into the header block", into_header, {"ab"}},
      {"chain holding only its end", chain_of_zero, {"ab"}},
  };
  for (const Case& c : cases) EXPECT_EQ(ReadAll(c.file).words, c.words) << c.what;
}

TEST_F(AuxDictReaderTest, OpenFailures) {
  AuxDictReader reader;
  EXPECT_TRUE(reader.AtEnd());
  EXPECT_EQ(reader.NextWord(), kEndMarker);
  EXPECT_FALSE(reader.Open(dir_.PathOf("none.dic")));
  EXPECT_EQ(reader.IoCode(), 2);
  EXPECT_EQ(reader.Name(), CompleteName(dir_.PathOf("none.dic")));
  EXPECT_EQ(reader.NextWord(), kEndMarker);
  dir_.MakeDir("D.DIC");
  EXPECT_FALSE(reader.Open(dir_.PathOf("D.DIC")));
  EXPECT_NE(reader.IoCode(), 0);
}

}  // namespace
}  // namespace dictionary

#include "tools/sample_aux_dictionary.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dictionary/aux_dict_reader.h"
#include "pc/testing/scratch_dir.h"

namespace tools {
namespace {

// What the dictionary reader makes of the file: its words in file order.
std::vector<std::string> ReadBack(const std::string& file) {
  pc::testing::ScratchDir dir;
  dir.Write("S.DIC", file);
  dictionary::AuxDictReader reader;
  EXPECT_TRUE(reader.Open(dir.PathOf("S.DIC")));
  std::vector<std::string> words;
  for (;;) {
    const std::string word(reader.NextWord());
    if (word == dictionary::kEndMarker) break;
    words.push_back(word);
    if (words.size() > 10000) break;
  }
  EXPECT_EQ(reader.IoCode(), 0);
  return words;
}

TEST(SampleAuxDictionary, TheReaderDeliversEveryStorableWordOnce) {
  const std::vector<std::string> words = {
      "apple", "apply", "apple", "bee", "been", "Zebra", "coffee", "committee", "bookkeeper",
      std::string(50, 'x'),                                // the longest word
      "abcdefghijklmnopqrstuvwxyz", "abcdefghijklmnopqrstuvwxzz",  // more than 15 characters shared
      "a", "aa", "aaa", "9lives"};
  // In file order: bin 0 (not a letter), then a to z, then A to Z.
  const std::vector<std::string> expected = {
      "9lives", "a", "aa", "aaa", "abcdefghijklmnopqrstuvwxyz", "abcdefghijklmnopqrstuvwxzz", "apple", "apply",
      "bee", "been", "bookkeeper", "coffee", "committee", std::string(50, 'x'), "Zebra"};
  EXPECT_EQ(ReadBack(SampleAuxDictionary(words)), expected);
}

TEST(SampleAuxDictionary, LeavesOutWhatTheFormatCannotHold) {
  const std::vector<std::string> words = {std::string(51, 'y'), "na\xEFve", "tab\tbed", "", "kept"};
  EXPECT_EQ(StorableWords(words), std::vector<std::string>{"kept"});
  EXPECT_EQ(ReadBack(SampleAuxDictionary(words)), std::vector<std::string>{"kept"});
  EXPECT_EQ(ReadBack(SampleAuxDictionary({})), std::vector<std::string>{});
}

TEST(SampleAuxDictionary, DoubledLettersAndSharedCountsAsTheFormatHasThem) {
  // b, doubled e, count 0; n, count 3; the chain's end.
  const std::string file = SampleAuxDictionary({"bee", "been"});
  EXPECT_EQ(file.substr(3976), std::string("b\xE5\x00n\x03\x00", 6));
  EXPECT_EQ(file.substr(128 + 2 * 4, 4), std::string("\x88\x0F\x00\x00", 4));  // bin 2 at 3976
}

TEST(SampleAuxDictionary, WordsOfLinesTakesEachLineTrimmed) {
  EXPECT_EQ(WordsOfLines("one\r\n  two \n\n\t\nthree"), (std::vector<std::string>{"one", "two", "three"}));
}

}  // namespace
}  // namespace tools

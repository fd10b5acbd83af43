/*
 * Checks the threaded load of a main dictionary against the plain single walk, which serves as the
 * reference for both lookups and damage. A generated dictionary goes through Load at several
 * thread counts; its words and near misses are then looked up and compared with a chain walk.
 * Altered and shortened copies of the same bytes must give the verdict, offset and reason that
 * WalkMainDict gives, however the bins are shared out.
 */
#include "spelling/checked_words.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "dictionary/dictionary_test_support.h"
#include "pc/testing/scratch_dir.h"

namespace dictionary_tool {
namespace {

// A dictionary of a few thousand words spread over many bins, and its words.
std::string ManyBins(std::vector<std::string>* words = nullptr) {
  std::vector<std::string> made;
  const std::string letters = "abcdefghijklmnopqrstuvwxyz";
  for (std::size_t i = 0; i < 4000; ++i) {
    std::string w;
    // Writes the number in base 26, lowest digit first, padded with 'a' to three letters: i = 0
    // gives 11 and "laa", i = 1 gives 7930 and "atl". Different numbers give different words, so
    // there are no duplicates.
    for (std::size_t v = i * 7919 + 11; w.size() < 3 || v > 0; v /= letters.size()) w += letters[v % letters.size()];
    made.push_back(w);
  }
  if (words != nullptr) *words = made;
  const std::string file = dictionary::testing::MainDictionaryOf(made);
  EXPECT_FALSE(file.empty());
  return file;
}

TEST(CheckedWordsTest, HoldsTheWordsOfTheFileOnAnyNumberOfThreads) {
  std::vector<std::string> words;
  const std::string file = ManyBins(&words);
  WorkerThreads workers(kMostWorkerThreads);
  // An explicit count overrides the one Load would derive from the file size, so the split into
  // runs is exercised even on a small file.
  for (const unsigned threads : {1U, 3U, 8U}) {
    CheckedWords checked;
    ASSERT_FALSE(checked.Load(file, workers, threads).has_value());
    for (const std::string& w : words) ASSERT_TRUE(checked.Holds(w)) << w << ", threads " << threads;
    for (const std::string& w : words) {
      // The same letters with one more, or one less: held only when the
      // dictionary has that word too, as the chain walk says.
      for (const std::string& other : {w + "q", w.substr(1), std::string("\x86") + w}) {
        dictionary::MainDictDirectory directory;
        ASSERT_TRUE(directory.Load(file, file.size()));
        const bool walked = dictionary::FindInDictionary(directory, file, other, nullptr) == dictionary::Presence::kFound;
        ASSERT_EQ(checked.Holds(other), walked) << other << ", threads " << threads;
      }
    }
    EXPECT_FALSE(checked.Holds(""));
    EXPECT_FALSE(checked.Holds(std::string(60, 'x')));
  }
}

TEST(CheckedWordsTest, TellsTheDamageAWalkInBinOrderMeetsFirst) {
  const std::string sound = ManyBins();
  // Must hold first, or the damage found below could not be put down to the changes made here.
  ASSERT_TRUE(dictionary::WalkMainDict(sound).ok);
  std::vector<std::pair<std::string, std::string>> files = {{"sound", sound}};
  const std::size_t data = dictionary::kMainDataOffset;
  for (std::size_t at = data; at < sound.size(); at += (sound.size() - data) / 13) {
    std::string damaged = sound;
    // XOR with a nonzero value changes the byte whatever it held.
    damaged[at] = static_cast<char>(damaged[at] ^ 0x5A);
    files.emplace_back("a byte changed at " + std::to_string(at), damaged);
    damaged[sound.size() - 3] = static_cast<char>(0xFF);  // and another late in the file
    files.emplace_back("two bytes changed, the first at " + std::to_string(at), damaged);
    // The first cut falls at the start of the data, leaving no chain bytes at all.
    files.emplace_back("cut at " + std::to_string(at), sound.substr(0, at));
  }
  std::string directory = sound;
  directory[64 + 4 * 100] = '\x7F';
  files.emplace_back("a directory entry", directory);
  files.emplace_back("not a dictionary", "plain text\n");
  WorkerThreads workers(kMostWorkerThreads);
  for (const auto& [what, bytes] : files) {
    // The walk decides whether a changed file still counts as sound; the test does not assume that
    // each change is noticed.
    const dictionary::WalkResult walk = dictionary::WalkMainDict(bytes);
    for (const unsigned threads : {1U, 2U, 3U, 8U}) {
      CheckedWords checked;
      const auto damage = checked.Load(bytes, workers, threads);
      ASSERT_EQ(damage.has_value(), !walk.ok) << what << ", threads " << threads;
      if (!damage) continue;
      EXPECT_FALSE(checked.Holds("aaa")) << what;  // nothing is kept of a damaged file
      EXPECT_EQ(damage->offset, walk.damage.offset) << what << ", threads " << threads;
      EXPECT_EQ(damage->what, walk.damage.what) << what << ", threads " << threads;
      EXPECT_EQ(damage->not_a_dictionary, walk.damage.not_a_dictionary) << what;
    }
  }
}

}  // namespace
}  // namespace dictionary_tool

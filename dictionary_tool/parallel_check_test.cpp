/*
 * Builds a sound dictionary, derives damaged copies from it and requires the threaded check to
 * agree with the single walk on each copy, at several thread counts. The single walk is the
 * reference: no offset or reason is written out here by hand.
 */
#include "dictionary_tool/parallel_check.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "dictionary/main_dict_writer.h"
#include "dictionary/word_coding.h"
#include "pc/testing/scratch_dir.h"

namespace dictionary_tool {
namespace {

// A dictionary of a few thousand words spread over many bins.
std::string ManyBins() {
  std::vector<std::pair<int, std::string>> records;
  const std::string letters = "abcdefghijklmnopqrstuvwxyz";
  for (std::size_t i = 0; i < 4000; ++i) {
    std::string w;
    // Writes v in base 26, lowest digit first, padded with 'a' to three letters: i = 0 gives 11
    // and "laa", i = 1 gives 7930 and "atl".
    for (std::size_t v = i * 7919 + 11; w.size() < 3 || v > 0; v /= letters.size()) w += letters[v % letters.size()];
    records.emplace_back(dictionary::WordBin(w), dictionary::EncodeWord(w));
  }
  // Orders by bin, then by coded bytes; equal records must be neighbours for unique to drop them.
  std::sort(records.begin(), records.end());
  records.erase(std::unique(records.begin(), records.end()), records.end());
  pc::testing::ScratchDir dir;
  dictionary::MainDictWriter writer;
  EXPECT_TRUE(writer.Create(dir.PathOf("m.lex")));
  for (const auto& [bin, coded] : records) writer.AddWord(bin, coded);
  writer.Finish();
  writer.Close();
  EXPECT_EQ(writer.IoCode(), 0);
  const std::vector<std::string> names = dir.ListFiles();
  EXPECT_EQ(names.size(), 1u);
  return names.empty() ? std::string() : dir.Read(names.front());
}

TEST(ParallelCheckTest, TellsTheDamageAWalkInBinOrderMeetsFirst) {
  const std::string sound = ManyBins();
  ASSERT_TRUE(dictionary::WalkMainDict(sound).ok);
  std::vector<std::pair<std::string, std::string>> files = {{"sound", sound}};
  const std::size_t data = dictionary::kMainDataOffset;
  // Steps of a thirteenth of the data spread the damage over the file, so that it falls into
  // different threads' runs.
  for (std::size_t at = data; at < sound.size(); at += (sound.size() - data) / 13) {
    std::string damaged = sound;
    // XOR with a nonzero value changes the byte whatever it held.
    damaged[at] = static_cast<char>(damaged[at] ^ 0x5A);
    files.emplace_back("a byte changed at " + std::to_string(at), damaged);
    // With two damages a later run may find its own first; the earlier one must still be told.
    damaged[sound.size() - 3] = static_cast<char>(0xFF);  // and another late in the file
    files.emplace_back("two bytes changed, the first at " + std::to_string(at), damaged);
    files.emplace_back("cut at " + std::to_string(at), sound.substr(0, at));
  }
  std::string directory = sound;
  directory[64 + 4 * 100] = '\x7F';
  files.emplace_back("a directory entry", directory);
  files.emplace_back("not a dictionary", "plain text\n");
  for (const auto& [what, bytes] : files) {
    const dictionary::WalkResult walk = dictionary::WalkMainDict(bytes);
    for (const unsigned threads : {1U, 2U, 3U, 8U}) {
      const auto damage = FirstDamage(bytes, threads);
      ASSERT_EQ(damage.has_value(), !walk.ok) << what << ", threads " << threads;
      // A sound file has no damage to compare further.
      if (!damage) continue;
      EXPECT_EQ(damage->offset, walk.damage.offset) << what << ", threads " << threads;
      EXPECT_EQ(damage->what, walk.damage.what) << what << ", threads " << threads;
      EXPECT_EQ(damage->not_a_dictionary, walk.damage.not_a_dictionary) << what;
    }
  }
}

}  // namespace
}  // namespace dictionary_tool

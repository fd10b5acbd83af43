#include "dictionary_change/dictionary_merge.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "dictionary/word_coding.h"
#include "pc/testing/scratch_dir.h"

namespace dictionary_change {
namespace {

// Sort records of these words in dictionary order, each as often as given.
// Each is handed out in one buffer that the next one overwrites, as far as a
// record's validity goes: a merge that kept a record past the next call would
// compare the next one with itself.
class Records : public SortedRecords {
 public:
  explicit Records(const std::vector<std::string>& words) {
    std::multiset<std::pair<int, std::string>> sorted;
    for (const std::string& w : words) sorted.insert({dictionary::WordBin(w), dictionary::EncodeWord(w)});
    for (const auto& [bin, coded] : sorted) {
      std::string r(1, static_cast<char>(coded.size() + 2));
      r += static_cast<char>(bin >> 8);
      r += static_cast<char>(bin & 0xFF);
      records_.push_back(r + coded);
    }
  }
  const std::uint8_t* Next() override {
    if (at_ == records_.size()) return nullptr;
    current_.assign(records_[at_++]);
    return reinterpret_cast<const std::uint8_t*>(current_.data());
  }

 private:
  std::vector<std::string> records_;
  std::string current_ = std::string(256, '\0');
  std::size_t at_ = 0;
};

struct Result {
  std::vector<std::string> words;
  std::int32_t total = 0;
  int progress_calls = 0;
  bool empty_list = false;
};

// A merge of the list into a dictionary of the old words, read back.
Result Merge(MergeMode mode, const std::vector<std::string>& old_words, const std::vector<std::string>& list) {
  pc::testing::ScratchDir dir;
  {
    dictionary::MainDictWriter w;
    EXPECT_TRUE(w.Create(dir.PathOf("OLD.LEX")));
    Records old(old_words);
    DictionaryMerge build(MergeMode::kConvert, nullptr, old, w);
    build.Start();
    EXPECT_TRUE(build.Run([] {}));
    w.Finish();
    w.Close();
  }
  dictionary::MainDictReader old;
  EXPECT_TRUE(old.Open(dir.PathOf("OLD.LEX")));
  dictionary::MainDictWriter writer;
  EXPECT_TRUE(writer.Create(dir.PathOf("NEW.LEX")));
  Records records(list);
  DictionaryMerge merge(mode, &old, records, writer);
  Result r;
  r.empty_list = merge.Start();
  EXPECT_TRUE(merge.Run([&] { ++r.progress_calls; }));
  writer.Finish();
  writer.Close();
  r.total = merge.Statistics().total;
  dictionary::MainDictReader back;
  EXPECT_TRUE(back.Open(dir.PathOf("NEW.LEX")));
  while (back.NextWord()) r.words.emplace_back(back.CurrentWord());
  return r;
}

std::vector<std::string> InDictionaryOrder(std::vector<std::string> words) {
  std::set<std::pair<int, std::string>> sorted;
  for (const std::string& w : words) sorted.insert({dictionary::WordBin(w), dictionary::EncodeWord(w)});
  std::vector<std::string> out;
  for (const auto& [bin, coded] : sorted) out.push_back(dictionary::DecodeWord(coded));
  return out;
}

TEST(DictionaryMergeTest, EachModeKeepsAndTakesTheWordsItShould) {
  const std::vector<std::string> old = {"tee", "tea", "apple", "the", "zebra"};
  struct Case {
    MergeMode mode;
    std::vector<std::string> list, expected;
  };
  const Case cases[] = {
      {MergeMode::kAdd, {"ten", "tea", "tea", "ant"}, {"tee", "tea", "apple", "the", "zebra", "ten", "ant"}},
      {MergeMode::kDelete, {"tea", "quince", "zebra", "zebra"}, {"tee", "apple", "the"}},
      {MergeMode::kConvert, {"ten", "ant"}, {"ten", "ant"}},
      {MergeMode::kAdd, {}, old},
      {MergeMode::kDelete, old, {}},
  };
  for (const Case& c : cases) {
    const Result r = Merge(c.mode, old, c.list);
    EXPECT_EQ(r.words, InDictionaryOrder(c.expected));
    EXPECT_EQ(r.total, static_cast<std::int32_t>(c.expected.size()));
    EXPECT_EQ(r.empty_list, c.list.empty());
  }
}

// Past the old words the list goes to the writer as it comes; a word the
// writer cannot take (too long for a chain) is counted but not written, and
// its repeats are still taken once, as are the words around it.
TEST(DictionaryMergeTest, RepeatsAroundAWordTooLongForAChainAreTakenOnce) {
  const std::string too_long(40, 'z');  // two nibbles a letter: 40 bytes coded
  ASSERT_GT(dictionary::EncodeWord(too_long).size(), dictionary::kMaxStoredCodedLength);
  struct Case {
    MergeMode mode;
    std::vector<std::string> old, list, expected;
    std::int32_t total;
  };
  const Case cases[] = {
      {MergeMode::kAdd, {"ant"}, {"tea", "tea", too_long, too_long, "ten", "ten"}, {"ant", "tea", "ten"}, 4},
      {MergeMode::kConvert, {}, {"tea", "tea", too_long, too_long, "ten", "ten"}, {"tea", "ten"}, 3},
      {MergeMode::kConvert, {}, {too_long, too_long}, {}, 1},
      {MergeMode::kAdd, {"ant", "tea"}, {"tea", "tea", "ten", too_long}, {"ant", "tea", "ten"}, 4},
      {MergeMode::kAdd, {"zebra"}, {too_long, "ant", "ant", too_long}, {"ant", "zebra"}, 3},
  };
  for (const Case& c : cases) {
    const Result r = Merge(c.mode, c.old, c.list);
    EXPECT_EQ(r.words, InDictionaryOrder(c.expected));
    EXPECT_EQ(r.total, c.total);
  }
}

TEST(DictionaryMergeTest, ProgressComesAtEachThirtySecondCountedWord) {
  std::vector<std::string> list;
  for (int i = 0; i < 100; ++i) list.push_back("w" + std::to_string(i));
  const Result r = Merge(MergeMode::kConvert, {}, list);
  EXPECT_EQ(r.words.size(), 100u);
  EXPECT_EQ(r.progress_calls, 3);
}

TEST(DictionaryMergeTest, AnOldDictionaryOutOfOrderStopsTheMerge) {
  pc::testing::ScratchDir dir;
  // Bin 512 holds "tea" before "tee": the coded forms go down.
  std::string file(dictionary::kMainDataOffset, ' ');
  {
    dictionary::MainDictWriter w;
    ASSERT_TRUE(w.Create(dir.PathOf("OLD.LEX")));
    w.AddWord(512, dictionary::EncodeWord("tee"));
    w.Finish();
    w.Close();
  }
  std::string bytes = dir.Read("OLD.LEX");
  // The chain: control bytes and coded forms; put a second, lower word after.
  bytes.insert(bytes.size() - 1, std::string("\x02\x04\xE0", 3));
  dir.Write("OLD.LEX", bytes);
  dictionary::MainDictReader old;
  ASSERT_TRUE(old.Open(dir.PathOf("OLD.LEX")));
  dictionary::MainDictWriter writer;
  ASSERT_TRUE(writer.Create(dir.PathOf("NEW.LEX")));
  Records none({});
  DictionaryMerge merge(MergeMode::kAdd, &old, none, writer);
  merge.Start();
  EXPECT_FALSE(merge.Run([] {}));
}

// An old word the merge cannot take as it stands is told apart by what is
// wrong with it.
TEST(DictionaryMergeTest, ADamagedOldWordStopsTheMergeAndSaysWhatIsWrong) {
  // A form that decodes to a word that codes to another form, filed in that
  // word's own bin.
  std::string odd;
  for (int a = 0; a < 256 && odd.empty(); ++a) {
    for (int b = 0; b < 256 && odd.empty(); ++b) {
      const std::string form{static_cast<char>(a), static_cast<char>(b)};
      const std::string word = dictionary::DecodeWord(form);
      if (!word.empty() && dictionary::EncodeWord(word) != form) odd = form;
    }
  }
  ASSERT_FALSE(odd.empty());
  const int zebra = dictionary::WordBin("zebra");
  struct Case {
    int bin;
    std::string form;
    std::string what;
  };
  const Case cases[] = {
      {0, dictionary::EncodeWord("zebra"), "a word filed under bin 0 that belongs to bin " + std::to_string(zebra)},
      {dictionary::WordBin(dictionary::DecodeWord(odd)), odd, "a word that does not decode"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    pc::testing::ScratchDir dir;
    {
      dictionary::MainDictWriter w;
      ASSERT_TRUE(w.Create(dir.PathOf("OLD.LEX")));
      w.AddWord(c.bin, c.form);
      w.Finish();
      w.Close();
    }
    dictionary::MainDictReader old;
    ASSERT_TRUE(old.Open(dir.PathOf("OLD.LEX")));
    dictionary::MainDictWriter writer;
    ASSERT_TRUE(writer.Create(dir.PathOf("NEW.LEX")));
    Records list({"apple"});
    DictionaryMerge merge(MergeMode::kAdd, &old, list, writer);
    merge.Start();
    EXPECT_FALSE(merge.Run([] {}));
    EXPECT_TRUE(merge.OldWordDamaged());
    EXPECT_EQ(merge.OldWordDamage(), c.what);
  }
}

}  // namespace
}  // namespace dictionary_change

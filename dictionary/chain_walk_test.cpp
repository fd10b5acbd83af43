#include "dictionary/chain_walk.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "dictionary/dictionary_test_support.h"

namespace dictionary {
namespace {

using testing::Bytes;
using testing::MainHead;

using Visited = std::vector<std::pair<int, std::string>>;

// "a" in bin 0, then "tee" and "tea" in bin 512 (records 02 04 F0, 21 F3).
const std::string kSound =
    MainHead({{0, 16452}, {512, 16455}}) + Bytes({0x01, 0xF3, 0x00, 0x02, 0x04, 0xF0, 0x21, 0xF3, 0x00});
// The same with the first record of bin 0 made "tee", a word of bin 512.
const std::string kFirstMisfiled =
    MainHead({{0, 16452}, {512, 16456}}) + Bytes({0x02, 0x04, 0xF0, 0x00, 0x02, 0x04, 0xF0, 0x00});
// "tee", "tea", then a record that takes over more bytes than "tea" has.
const std::string kLateDamage =
    MainHead({{512, 16453}}) + Bytes({0x00, 0x02, 0x04, 0xF0, 0x21, 0xF3, 0xE1, 0x00, 0x00});
const std::string kNoWords = MainHead({}) + Bytes({0x00});

TEST(ChainWalkTest, VisitsEachWordOfTheBinsInOrderUpToTheFirstDamage) {
  struct Case {
    const char* what;
    const std::string* file;
    std::size_t given;  // the bytes the walk is given (the file may have come out shorter)
    int from, to;
    Visited words;
    std::optional<std::uint64_t> damage_at;
    const char* damage = "";
  };
  const std::size_t all = std::string::npos;
  const Case cases[] = {
      {"every bin", &kSound, all, 0, kBinCount, {{0, "a"}, {512, "tee"}, {512, "tea"}}, std::nullopt},
      {"from the first bin after an empty one", &kSound, all, 1, kBinCount, {{512, "tee"}, {512, "tea"}}, std::nullopt},
      {"up to a bin", &kSound, all, 0, 512, {{0, "a"}}, std::nullopt},
      {"one bin", &kSound, all, 512, 513, {{512, "tee"}, {512, "tea"}}, std::nullopt},
      {"empty bins only", &kSound, all, 1, 512, {}, std::nullopt},
      {"a file without words", &kNoWords, all, 0, kBinCount, {}, std::nullopt},
      {"a damaged first record hides later bins", &kFirstMisfiled, all, 0, kBinCount, {}, 16452, "belongs to bin 512"},
      {"the bin after the damaged one alone", &kFirstMisfiled, all, 1, kBinCount, {{512, "tee"}}, std::nullopt},
      {"damage after two words", &kLateDamage, all, 0, kBinCount, {{512, "tee"}, {512, "tea"}}, 16458, "takes over"},
      {"cut inside a chain", &kSound, 16459, 0, kBinCount, {{0, "a"}, {512, "tee"}}, 16458, "cut short"},
      {"cut before a chain starts", &kSound, 16455, 0, kBinCount, {{0, "a"}}, 16455, "has no end"},
  };
  for (const Case& c : cases) {
    const std::string& file = *c.file;
    MainDictDirectory directory;
    ASSERT_TRUE(directory.Load(file, file.size())) << c.what << ": " << directory.Damage().what;
    Visited words;
    const std::optional<DictDamage> damage =
        WalkChains(directory, std::string_view(file).substr(0, c.given), c.from, c.to,
                   [&](const ChainDecoder& chain) { words.emplace_back(chain.Bin(), chain.Word()); });
    EXPECT_EQ(words, c.words) << c.what;
    ASSERT_EQ(damage.has_value(), c.damage_at.has_value()) << c.what << (damage ? ": " + damage->what : "");
    if (!damage) continue;
    EXPECT_EQ(damage->offset, *c.damage_at) << c.what;
    EXPECT_NE(damage->what.find(c.damage), std::string::npos) << c.what << ": " << damage->what;
    // The walk of the whole file meets the same first damage.
    if (c.given == all && c.from == 0 && c.to == kBinCount) {
      const WalkResult whole = WalkMainDict(file);
      EXPECT_FALSE(whole.ok) << c.what;
      EXPECT_EQ(whole.damage.offset, damage->offset) << c.what;
      EXPECT_EQ(whole.words, c.words.size()) << c.what;
    }
  }
}

// A visitor that answers false stops the walk on its word: what lies after
// it, damage too, is not read; the decoder tells where one chain's walk
// ended.
TEST(ChainWalkTest, OneChainEndsAtItsEndByteItsDamageOrWhereTheVisitorStops) {
  struct Case {
    const char* what;
    const std::string* file;
    const char* stop_at;  // nullptr: the visitor goes on
    ChainDecoder::Step step;
    std::vector<std::string> words;
    std::uint64_t offset;  // kEnd: past the end byte; kWord: past the last word's record; kDamaged: the damage's
  };
  const Case cases[] = {
      {"to the end", &kSound, nullptr, ChainDecoder::Step::kEnd, {"tee", "tea"}, 16461},
      {"stopped on the first", &kSound, "tee", ChainDecoder::Step::kWord, {"tee"}, 16458},
      {"stopped before the damage", &kLateDamage, "tea", ChainDecoder::Step::kWord, {"tee", "tea"}, 16458},
      {"to the damage", &kLateDamage, nullptr, ChainDecoder::Step::kDamaged, {"tee", "tea"}, 16458},
  };
  for (const Case& c : cases) {
    const std::string& file = *c.file;
    MainDictDirectory directory;
    ASSERT_TRUE(directory.Load(file, file.size())) << c.what;
    const ChainSpan span = directory.Chain(512);
    ChainDecoder chain(span, ChainBytes(file, span));
    std::vector<std::string> words;
    const ChainDecoder::Step step = WalkChain(chain, [&](const ChainDecoder& word) {
      words.emplace_back(word.Word());
      return c.stop_at == nullptr || word.Word() != c.stop_at;
    });
    EXPECT_EQ(step, c.step) << c.what;
    EXPECT_EQ(words, c.words) << c.what;
    EXPECT_EQ(step == ChainDecoder::Step::kDamaged ? chain.Damage().offset : chain.EndOffset(), c.offset) << c.what;
  }
  // Records checked by an earlier walk are taken on trust and give the same
  // coded forms.
  MainDictDirectory directory;
  ASSERT_TRUE(directory.Load(kSound, kSound.size()));
  const ChainSpan span = directory.Chain(512);
  std::vector<std::string> checked, trusted;
  ChainDecoder first(span, ChainBytes(kSound, span));
  ASSERT_EQ(WalkChain(first, [&](const ChainDecoder& w) { checked.emplace_back(w.Coded()); }),
            ChainDecoder::Step::kEnd);
  ChainDecoder again(span, ChainBytes(kSound, span), first.EndOffset());
  ASSERT_EQ(WalkChain(again, [&](const ChainDecoder& w) { trusted.emplace_back(w.Coded()); }),
            ChainDecoder::Step::kEnd);
  EXPECT_EQ(trusted, checked);
  EXPECT_EQ(checked.size(), 2u);
}

}  // namespace
}  // namespace dictionary

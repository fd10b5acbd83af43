#include "dictionary_tool/dictionary_walk.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dictionary/dictionary_test_support.h"
#include "dictionary/word_coding.h"
#include "dictionary_tool/chain_search.h"

namespace dictionary_tool {
namespace {

using dictionary::testing::Bytes;
using dictionary::testing::MainHead;

// "tee" and "tea" in bin 512 (records 02 04 F0, 21 F3), after the lone zero byte.
std::string TeeTea() { return MainHead({{512, 16453}}) + Bytes({0x00, 0x02, 0x04, 0xF0, 0x21, 0xF3, 0x00}); }

TEST(DictionaryWalkTest, ASoundFileGivesItsWordsAndTheSearchFindsThem) {
  std::vector<std::string> words;
  const WalkResult r = WalkDictionary(TeeTea(), [&](int bin, std::string_view, std::string_view w) {
    EXPECT_EQ(bin, 512);
    words.emplace_back(w);
  });
  EXPECT_TRUE(r.ok) << r.problem.what;
  EXPECT_EQ(words, (std::vector<std::string>{"tee", "tea"}));
  EXPECT_TRUE(DictionaryHolds(TeeTea(), "tea"));
  EXPECT_FALSE(DictionaryHolds(TeeTea(), "ten"));
  EXPECT_EQ(FoldedWord("Ice Cream"), "icecream");
}

TEST(DictionaryWalkTest, EachDamageIsFoundAtItsOffset) {
  struct Case {
    std::string bytes;
    std::uint64_t offset;
    const char* what;
  };
  const Case cases[] = {
      // tea before tee: out of order.
      {MainHead({{512, 16453}}) + Bytes({0x00, 0x02, 0x04, 0xF3, 0x21, 0xF0, 0x00}), 16456, "not in order"},
      // tee filed under bin 0.
      {MainHead({{0, 16452}}) + Bytes({0x02, 0x04, 0xF0, 0x00}), 16452, "belongs to bin 512"},
      // the first record takes over a byte.
      {MainHead({{512, 16453}}) + Bytes({0x00, 0x22, 0x04, 0xF0, 0x00}), 16453, "takes over"},
      // a nibble escape that no word gives (15, 15 and one nibble).
      {MainHead({{512, 16453}}) + Bytes({0x00, 0x01, 0xFF, 0x00}), 16453, "no word has"},
      // two chains that overlap.
      {MainHead({{512, 16453}, {513, 16454}}) + Bytes({0x00, 0x02, 0x04, 0xF0, 0x00}), 64 + 4 * 513, "chain before"},
  };
  for (const Case& c : cases) {
    const WalkResult r = WalkDictionary(c.bytes);
    EXPECT_FALSE(r.ok) << c.what;
    EXPECT_EQ(r.problem.offset, c.offset) << c.what;
    EXPECT_NE(r.problem.what.find(c.what), std::string::npos) << r.problem.what;
  }
}

}  // namespace
}  // namespace dictionary_tool

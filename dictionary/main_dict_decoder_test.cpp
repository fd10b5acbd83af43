#include "dictionary/main_dict_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dictionary/dictionary_test_support.h"
#include "dictionary/word_coding.h"

namespace dictionary {
namespace {

using testing::Bytes;
using testing::MainHead;

// "tee" and "tea" in bin 512 (records 02 04 F0, 21 F3), after the lone zero byte.
std::string TeeTea() { return MainHead({{512, 16453}}) + Bytes({0x00, 0x02, 0x04, 0xF0, 0x21, 0xF3, 0x00}); }

Presence Find(const std::string& file, std::string_view word, DictDamage* damage = nullptr) {
  MainDictDirectory directory;
  EXPECT_TRUE(directory.Load(file, file.size())) << directory.Damage().what;
  return FindInDictionary(directory, file, word, damage);
}

TEST(MainDictDecoderTest, ASoundFileGivesItsWordsAndTheSearchFindsThem) {
  std::vector<std::string> words;
  const WalkResult r = WalkMainDict(TeeTea(), [&](int bin, std::string_view, std::string_view w) {
    EXPECT_EQ(bin, 512);
    words.emplace_back(w);
  });
  EXPECT_TRUE(r.ok) << r.damage.what;
  EXPECT_EQ(r.words, 2u);
  EXPECT_EQ(words, (std::vector<std::string>{"tee", "tea"}));
  EXPECT_EQ(Find(TeeTea(), "tea"), Presence::kFound);
  EXPECT_EQ(Find(TeeTea(), "ten"), Presence::kMissing);
  EXPECT_EQ(Find(TeeTea(), "a"), Presence::kMissing);  // an empty bin
  // A chain given fewer bytes than its span reads as cut by the file's end.
  const std::string file = TeeTea();
  MainDictDirectory directory;
  ASSERT_TRUE(directory.Load(file, file.size()));
  ChainDecoder chain(directory.Chain(512), std::string_view(file).substr(16453, 4));
  EXPECT_EQ(chain.Next(), ChainDecoder::Step::kWord);
  EXPECT_EQ(chain.Next(), ChainDecoder::Step::kDamaged);
  EXPECT_EQ(chain.Damage().offset, 16456u);
}

TEST(MainDictDecoderTest, EachDamageIsFoundAtItsOffset) {
  const std::size_t entry512 = 64 + 4 * 512;
  struct Case {
    std::string bytes;
    std::uint64_t offset;
    const char* what;
  };
  const Case cases[] = {
      {"Word", 0, "not a main dictionary"},
      {TeeTea().substr(0, 5000), 5000, "directory is cut short"},
      {MainHead({{512, 16}}) + Bytes({0x00}), entry512, "lies inside the header"},
      {MainHead({{512, 16999}}) + Bytes({0x00}), entry512, "beyond the end of the file"},
      {MainHead({{4096, 16452}}) + Bytes({0x00}), 64 + 4 * 4096, "entry 4096 is not 0"},
      // Bin 513 before bin 512 in the file.
      {MainHead({{512, 16456}, {513, 16453}}) + Bytes({0x00, 0x00, 0x00, 0x00, 0x00}), 64 + 4 * 513,
       "inside the chain before"},
      // tea before tee: out of order.
      {MainHead({{512, 16453}}) + Bytes({0x00, 0x02, 0x04, 0xF3, 0x21, 0xF0, 0x00}), 16456, "not in order"},
      // tee filed under bin 0.
      {MainHead({{0, 16452}}) + Bytes({0x02, 0x04, 0xF0, 0x00}), 16452, "belongs to bin 512"},
      // the first record takes over a byte.
      {MainHead({{512, 16453}}) + Bytes({0x00, 0x22, 0x04, 0xF0, 0x00}), 16453, "takes over"},
      {MainHead({{512, 16453}}) + Bytes({0x00, 0x02, 0x04, 0xF0, 0xA1, 0xF3, 0x00}), 16456, "takes over more bytes"},
      // a nibble escape that no word gives (15, 15 and one nibble).
      {MainHead({{512, 16453}}) + Bytes({0x00, 0x01, 0xFF, 0x00}), 16453, "no word has"},
      // 32 bytes: the two of tee and thirty more of its shared prefix.
      {MainHead({{512, 16453}}) + Bytes({0x00, 0x02, 0x04, 0xF0, 0x5E}), 16456, "longer than 31 bytes"},
      // the chain of 512 runs into the chain of 513 (a record, then the end byte).
      {MainHead({{512, 16453}, {513, 16454}}) + Bytes({0x00, 0x02, 0x04, 0xF0, 0x00}), 16453,
       "runs into the chain of bin 513"},
      {MainHead({{512, 16453}, {513, 16456}}) + Bytes({0x00, 0x02, 0x04, 0xF0, 0x00}), 16456,
       "chain of bin 512 runs into the chain of bin 513"},
      {TeeTea().substr(0, TeeTea().size() - 1), 16458, "has no end"},
      {TeeTea().substr(0, TeeTea().size() - 2), 16456, "cut short by the end of the file"},
      // tea's control byte damaged into an end: the rest of the chain is no one's.
      {MainHead({{512, 16453}}) + Bytes({0x00, 0x02, 0x04, 0xF0, 0x00, 0xF3, 0x00}), 16457,
       "chain of bin 512 ends before the end of the file"},
      {MainHead({{512, 16453}, {513, 16458}}) + Bytes({0x00, 0x02, 0x04, 0xF0, 0x00, 0x00, 0x00}), 16457,
       "chain of bin 512 ends before the chain of bin 513 starts"},
      // The first chain where the writer never puts it, and the data area's first byte.
      {MainHead({{512, 16454}}) + Bytes({0x00, 0x00, 0x02, 0x04, 0xF0, 0x00}), entry512,
       "first chain (of bin 512) starts at offset 16454, not at 16453"},
      {MainHead({{0, 16453}}) + Bytes({0x00, 0x01, 0xF3, 0x00}), 64, "starts at offset 16453, not at 16452"},
      {MainHead({{512, 16453}}) + Bytes({0x07, 0x02, 0x04, 0xF0, 0x00}), 16452, "first byte is not 0"},
      {MainHead({}) + Bytes({0x00, 0x00}), 16453, "bytes after the end of a dictionary without words"},
  };
  for (const Case& c : cases) {
    const WalkResult r = WalkMainDict(c.bytes);
    EXPECT_FALSE(r.ok) << c.what;
    EXPECT_EQ(r.damage.offset, c.offset) << c.what;
    EXPECT_NE(r.damage.what.find(c.what), std::string::npos) << r.damage.what;
  }
}

// The search reads its chain up to the word or the first word above it:
// damage there is its answer, damage past it or in another chain is not.
TEST(MainDictDecoderTest, TheSearchAnswersOnlyFromSoundBytes) {
  // "tee", "tea", then a record that takes over more than tea has.
  const std::string late = MainHead({{512, 16453}}) + Bytes({0x00, 0x02, 0x04, 0xF0, 0x21, 0xF3, 0xE1, 0x00, 0x00});
  // the chain of "a" (bin 0) sound, then bin 512 cut inside its first record.
  const std::string other = MainHead({{0, 16452}, {512, 16455}}) + Bytes({0x01, 0xF3, 0x00, 0x02, 0x04});
  struct Case {
    const std::string* file;
    const char* word;
    Presence answer;
    std::uint64_t offset;
  };
  const Case cases[] = {
      {&late, "tee", Presence::kFound, 0},      {&late, "tea", Presence::kFound, 0},
      {&late, "the", Presence::kDamaged, 16458}, {&other, "a", Presence::kFound, 0},
      {&other, "the", Presence::kDamaged, 16455},
  };
  for (const Case& c : cases) {
    DictDamage damage;
    EXPECT_EQ(Find(*c.file, c.word, &damage), c.answer) << c.word;
    if (c.answer == Presence::kDamaged) {
      EXPECT_EQ(damage.offset, c.offset) << c.word;
    }
  }
  // Searches one after the other take what an earlier one checked on trust,
  // and check what lies beyond it.
  MainDictDirectory directory;
  ASSERT_TRUE(directory.Load(late, late.size()));
  std::vector<std::uint64_t> checked_to(kBinCount, 0);
  DictDamage damage;
  EXPECT_EQ(FindInDictionary(directory, late, "tea", &damage, checked_to.data()), Presence::kFound);
  EXPECT_EQ(checked_to[512], 16458u);
  EXPECT_EQ(FindInDictionary(directory, late, "tee", &damage, checked_to.data()), Presence::kFound);
  EXPECT_EQ(FindInDictionary(directory, late, "the", &damage, checked_to.data()), Presence::kDamaged);
  EXPECT_EQ(damage.offset, 16458u);
  EXPECT_EQ(checked_to[512], 16458u);
}

}  // namespace
}  // namespace dictionary

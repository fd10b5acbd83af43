/*
 * Runs CheckAuxDict over a table of whole files built in memory, sound and damaged, and compares
 * both the verdict and a part of the message.
 */
#include "dictionary/aux_dict_check.h"

#include <gtest/gtest.h>

#include <string>

#include "dictionary/dictionary_test_support.h"

namespace dictionary {
namespace {

using testing::AuxFile;
using testing::Bytes;
using testing::MainHead;

TEST(AuxDictCheckTest, SoundFilesPassAndEachOtherKindSaysWhatItIs) {
  // Bin 3 is sound and comes first, so the check gets past it and stops at entry 7.
  std::string wild = AuxFile({{3, Bytes({0x62, 0xE5, 0x00, 0x00})}});
  testing::PutOffset(wild, testing::AuxEntry(7), 99999);
  struct Case {
    std::string bytes;
    const char* what;  // empty: sound
  };
  // The first chain lies at 3976, so in 62 00 63 02 the count 02 is at 3979 and asks for 2
  // characters where the word before has 1. Thirty E1 bytes and their end are only 31 bytes but 60
  // characters: they pass the byte limit and fail the other.
  const Case cases[] = {
      {AuxFile({}), ""},  // every bin empty
      {AuxFile({{3, Bytes({0x62, 0xE5, 0x00, 0x6E, 0x03, 0x00})}, {9, Bytes({0x61, 0xF0, 0x6C, 0x65, 0x00, 0x00})}}), ""},
      {AuxFile({{3, Bytes({0x62, 0xE5, 0x00})}}), ""},  // the last word ends with the file
      {MainHead({}) + Bytes({0x00}), "main dictionary's header"},
      {std::string(3975, '\0'), "fewer than the 3976"},
      {"apple\nbanana\n", "fewer than the 3976"},
      {wild, "directory entry 7 is 99999, neither 0 nor an offset from 3976"},
      {AuxFile({{3, Bytes({0x62, 0xE5})}}), "damaged at offset 3976: a word of the chain of bin 3 cut short"},
      {AuxFile({{3, Bytes({0x62, 0x01, 0x00})}}), "damaged at offset 3977: the first word"},
      {AuxFile({{3, Bytes({0x62, 0x00, 0x63, 0x02, 0x00})}}), "damaged at offset 3979: a word takes over more"},
      {AuxFile({{3, Bytes({0x00})}}), "holds no word"},
      {AuxFile({{3, std::string(50, 'a') + Bytes({0x00, 0x00})}}), "longer than 50 bytes"},
      {AuxFile({{3, std::string(30, '\xE1') + Bytes({0x00, 0x00})}}), "more than 50 characters"},
  };
  for (const Case& c : cases) {
    const AuxCheck r = CheckAuxDict(c.bytes);
    EXPECT_EQ(r.ok, std::string(c.what).empty()) << c.what << ": " << r.what;
    // An empty text is found in any string, so for sound files only the verdict above is tested.
    EXPECT_NE(r.what.find(c.what), std::string::npos) << r.what;
  }
}

}  // namespace
}  // namespace dictionary

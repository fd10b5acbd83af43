/*
 * Writes small files to a scratch folder, opens them and compares what CheckMainDictFile reports
 * with the expected verdict and word count or damage offset. A folder in place of a file has to
 * give an error number instead.
 */
#include "dictionary/main_dict_file_check.h"

#include <gtest/gtest.h>

#include <string>

#include "dictionary/dictionary_test_support.h"
#include "pc/testing/scratch_dir.h"

namespace dictionary {
namespace {

using testing::Bytes;
using testing::MainHead;

TEST(MainDictFileCheckTest, TheWholeFileIsCheckedFromItsStart) {
  // The data area starts at 16452 with a zero byte, so the record of tee (02 04 F0) lies at 16453
  // and that of tea (21 F3) at 16456. Without the last two bytes, control byte 21 lacks the one
  // byte it announces: damage at 16456.
  const std::string tee_tea = MainHead({{512, 16453}}) + Bytes({0x00, 0x02, 0x04, 0xF0, 0x21, 0xF3, 0x00});
  struct Case {
    const char* name;
    std::string bytes;
    bool sound;
    std::uint64_t offset;
    std::uint64_t words;
  };
  const Case cases[] = {
      {"sound", tee_tea, true, 0, 2},
      {"0 bytes: no words", "", true, 0, 0},
      {"a record cut short", tee_tea.substr(0, tee_tea.size() - 2), false, 16456, 0},
      {"a text", "tee\ntea\n", false, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    pc::testing::ScratchDir dir;
    dir.Write("D.LEX", c.bytes);
    pc::File file;
    ASSERT_EQ(file.Open(dir.PathOf("D.LEX"), pc::OpenMode::kRead), 0);
    // Wherever the file stands, it is read from its start.
    char skip[8];
    file.Read(skip, sizeof skip);
    const MainDictFileCheck check = CheckMainDictFile(file);
    EXPECT_EQ(check.io_code, 0);
    EXPECT_EQ(check.sound, c.sound) << check.damage.what;
    if (c.sound) {
      EXPECT_EQ(check.words, c.words);
    } else {
      EXPECT_EQ(check.damage.offset, c.offset);
    }
  }
}

TEST(MainDictFileCheckTest, AFileThatCannotBeReadIsNeverCalledSound) {
  pc::testing::ScratchDir dir;
  dir.MakeDir("D.LEX");
  pc::File folder;
  // A folder cannot be opened as a file: nothing to check.
  ASSERT_NE(folder.Open(dir.PathOf("D.LEX"), pc::OpenMode::kRead), 0);
  const MainDictFileCheck check = CheckMainDictFile(folder);
  // sound would still be true here, so only io_code tells that no check was made.
  EXPECT_NE(check.io_code, 0);
}

}  // namespace
}  // namespace dictionary

#include "spelling/personal_list.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>

#include "pc/folder_lock.h"
#include "pc/testing/scratch_dir.h"

namespace dictionary_tool {
namespace {

using pc::testing::ScratchDir;

TEST(PersonalListTest, ReadsSavesAndKeepsWhatAnotherRunSavedMeanwhile) {
  ScratchDir dir;
  const std::string path = dir.PathOf("qv_main.words");
  // A list written by hand: CR LF, blank lines, a word in ISO-8859-1.
  dir.Write("qv_main.words", "Qvdict\r\n\nbl\xC3\xA5" "b\xC3\xA6r\ns\xF8t\n");
  PersonalList list;
  ASSERT_EQ(list.Load(path), 0);
  for (const char* folded : {"qvdict", "bl\x86" "b\x91r", "s\x9B" "t"}) EXPECT_TRUE(list.Holds(folded)) << folded;
  EXPECT_FALSE(list.Holds("teh"));

  list.Add("Fnord");
  list.Add("QVDICT");  // there already, under another case
  EXPECT_TRUE(list.Holds("fnord"));
  // Another editor saved its own word since this one read the list.
  dir.Write("qv_main.words", "Qvdict\nbl\xC3\xA5" "b\xC3\xA6r\ns\xF8t\nzork\n");
  ASSERT_EQ(list.Save(), 0);
  EXPECT_EQ(dir.Read("qv_main.words"), "Qvdict\nbl\xC3\xA5" "b\xC3\xA6r\ns\xF8t\nzork\nFnord\n");
  EXPECT_TRUE(list.Holds("zork"));
  EXPECT_FALSE(list.HasUnsaved());
  EXPECT_EQ(dir.ListFiles(), std::vector<std::string>{"qv_main.words"});  // no temporary left

  PersonalList again;
  ASSERT_EQ(again.Load(path), 0);
  EXPECT_TRUE(again.Holds("fnord"));
}

TEST(PersonalListTest, MissingListIsEmptyAndBadOnesAreRefused) {
  ScratchDir dir;
  PersonalList list;
  EXPECT_EQ(list.Load(dir.PathOf("config/qvdict/x.words")), 0);
  EXPECT_EQ(list.Save(), 0);  // nothing added: nothing written
  EXPECT_FALSE(dir.Exists("config"));
  list.Add("zork");
  EXPECT_EQ(list.Save(), 0);  // the folders made on the way
  EXPECT_EQ(dir.Read("config/qvdict/x.words"), "zork\n");

  dir.Write("nul.words", std::string("a\0b\n", 4));
  PersonalList damaged;
  EXPECT_EQ(damaged.Load(dir.PathOf("nul.words")), EINVAL);
  dir.MakeDir("folder.words");
  PersonalList folder;
  EXPECT_NE(folder.Load(dir.PathOf("folder.words")), 0);

  // A save that cannot be made keeps the word for the next try: another run
  // holds the folder through the wait, or a file stands where it should be.
  {
    ::setenv("QV_LOCK_WAIT_MS", "50", 1);
    pc::FolderLocks other;
    ASSERT_EQ(other.Take({dir.PathOf("config/qvdict")}, [](const std::string&) {}), pc::LockOutcome::kTaken);
    list.Add("quux");
    EXPECT_EQ(list.Save(), EBUSY);
    EXPECT_TRUE(list.HasUnsaved());
    other.Release();
    EXPECT_EQ(list.Save(), 0);
    EXPECT_EQ(dir.Read("config/qvdict/x.words"), "zork\nquux\n");
    ::unsetenv("QV_LOCK_WAIT_MS");
  }
  dir.Write("blocked", "a file where the folder should be");
  PersonalList blocked;
  ASSERT_EQ(blocked.Load(dir.PathOf("blocked/x.words")), 0);
  blocked.Add("zork");
  EXPECT_EQ(blocked.Save(), ENOTDIR);
  EXPECT_TRUE(blocked.HasUnsaved());
  EXPECT_TRUE(blocked.Holds("zork"));
}

}  // namespace
}  // namespace dictionary_tool

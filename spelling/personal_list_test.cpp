#include "spelling/personal_list.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <unistd.h>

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
  ASSERT_FALSE(list.Load(path));
  for (const char* folded : {"qvdict", "bl\x86" "b\x91r", "s\x9B" "t"}) EXPECT_TRUE(list.Holds(folded)) << folded;
  EXPECT_FALSE(list.Holds("teh"));

  list.Add("Fnord");
  list.Add("QVDICT");  // there already, under another case
  EXPECT_TRUE(list.Holds("fnord"));
  // Another editor saved its own word since this one read the list.
  dir.Write("qv_main.words", "Qvdict\nbl\xC3\xA5" "b\xC3\xA6r\ns\xF8t\nzork\n");
  ASSERT_FALSE(list.Save());
  EXPECT_EQ(dir.Read("qv_main.words"), "Qvdict\nbl\xC3\xA5" "b\xC3\xA6r\ns\xF8t\nzork\nFnord\n");
  EXPECT_TRUE(list.Holds("zork"));
  EXPECT_FALSE(list.HasUnsaved());
  EXPECT_EQ(dir.ListFiles(), std::vector<std::string>{"qv_main.words"});  // no temporary left

  PersonalList again;
  ASSERT_FALSE(again.Load(path));
  EXPECT_TRUE(again.Holds("fnord"));
}

TEST(PersonalListTest, MissingListIsEmptyAndBadOnesAreRefused) {
  ScratchDir dir;
  PersonalList list;
  EXPECT_FALSE(list.Load(dir.PathOf("config/qvdict/x.words")));
  EXPECT_FALSE(list.Save());  // nothing added: nothing written
  EXPECT_FALSE(dir.Exists("config"));
  list.Add("zork");
  EXPECT_FALSE(list.Save());  // the folders made on the way
  EXPECT_EQ(dir.Read("config/qvdict/x.words"), "zork\n");

  dir.Write("nul.words", std::string("a\0b\n", 4));
  PersonalList damaged;
  const ListError nul = damaged.Load(dir.PathOf("nul.words"));
  EXPECT_EQ(nul.code, EINVAL);
  EXPECT_EQ(nul.Message(), dir.PathOf("nul.words") + ": not a word list (it holds a NUL byte at offset 1)");
  dir.MakeDir("folder.words");
  PersonalList folder;
  EXPECT_TRUE(folder.Load(dir.PathOf("folder.words")));

  // A save that cannot be made keeps the word for the next try: another run
  // holds the folder through the wait, or a file stands where it should be.
  {
    ::setenv("QV_LOCK_WAIT_MS", "50", 1);
    pc::FolderLocks other;
    ASSERT_EQ(other.Take({dir.PathOf("config/qvdict")}, [](const std::string&) {}), pc::LockOutcome::kTaken);
    list.Add("quux");
    EXPECT_EQ(list.Save().code, EBUSY);
    EXPECT_TRUE(list.HasUnsaved());
    other.Release();
    EXPECT_FALSE(list.Save());
    EXPECT_EQ(dir.Read("config/qvdict/x.words"), "zork\nquux\n");
    ::unsetenv("QV_LOCK_WAIT_MS");
  }
  dir.Write("blocked", "a file where the folder should be");
  PersonalList blocked;
  ASSERT_FALSE(blocked.Load(dir.PathOf("blocked/x.words")));
  blocked.Add("zork");
  EXPECT_EQ(blocked.Save().code, ENOTDIR);
  EXPECT_TRUE(blocked.HasUnsaved());
  EXPECT_TRUE(blocked.Holds("zork"));
}

TEST(PersonalListTest, WrongMarksCountOverCorrectLinesAndChangesKeepTheRestByteForByte) {
  ScratchDir dir;
  const std::string path = dir.PathOf("en.words");
  dir.Write("en.words", "# my words\r\nFnord/=\r\nteh/!\r\nrecieve\r\nrecieve/!\r\nand\\/or\r\n");
  PersonalList list;
  ASSERT_FALSE(list.Load(path));
  EXPECT_TRUE(list.Holds("fnord"));
  EXPECT_TRUE(list.MarksWrong("teh"));
  EXPECT_FALSE(list.Holds("teh"));
  EXPECT_TRUE(list.MarksWrong("recieve"));  // wrong counts over the correct line
  EXPECT_FALSE(list.Holds("recieve"));
  EXPECT_TRUE(list.Holds("and/or"));
  EXPECT_FALSE(list.Holds("# my words"));
  EXPECT_EQ(list.Words(), (std::vector<std::string>{"Fnord", "and/or"}));

  EXPECT_TRUE(list.Add("teh"));
  EXPECT_TRUE(list.Holds("teh"));
  EXPECT_TRUE(list.MarkWrong("fnord"));
  EXPECT_TRUE(list.MarksWrong("fnord"));
  EXPECT_FALSE(list.Add("#hash"));  // no line can hold it
  ASSERT_FALSE(list.Save());
  EXPECT_EQ(dir.Read("en.words"),
            "# my words\r\n#Fnord/=\r\n#teh/!\r\nrecieve\r\nrecieve/!\r\nand\\/or\r\nteh\r\nfnord/!\r\n");
  PersonalList again;
  ASSERT_FALSE(again.Load(path));
  EXPECT_TRUE(again.Holds("teh"));
  EXPECT_TRUE(again.MarksWrong("fnord"));
}

// What the issue saw: a crash during an earlier rewrite in place left the
// list followed by NUL bytes. They are passed over, and gone at the next save.
TEST(PersonalListTest, NulBytesAtTheEndAreDroppedAndTheLinksKept) {
  ScratchDir dir;
  const std::string path = dir.PathOf("en.words");
  dir.Write("en.words", std::string("alpha\nbeta\n") + std::string(11, '\0'));
  ASSERT_EQ(::link(path.c_str(), dir.PathOf("other.words").c_str()), 0);
  PersonalList list;
  ASSERT_FALSE(list.Load(path));
  EXPECT_EQ(list.DroppedNulBytes(), 11u);
  EXPECT_TRUE(list.Holds("beta"));
  list.Add("gamma");
  ASSERT_FALSE(list.Save());
  EXPECT_EQ(dir.Read("other.words"), "alpha\nbeta\ngamma\n");
  EXPECT_EQ(list.DroppedNulBytes(), 0u);
}

TEST(PersonalListTest, RecognisesPersonalListsByTheirNames) {
  for (const char* yes : {"en.words", "/home/u/.config/qvdict/EN.WORDS", "en.utf-8.add", "x.Add"})
    EXPECT_TRUE(IsPersonalListName(yes)) << yes;
  for (const char* no : {"words", ".words", "list.txt", "en.words/list", "en.words.txt", "-"})
    EXPECT_FALSE(IsPersonalListName(no)) << no;
}

}  // namespace
}  // namespace dictionary_tool

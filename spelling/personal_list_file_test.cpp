#include "spelling/personal_list_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <set>
#include <string>

#include "pc/testing/scratch_dir.h"

namespace dictionary_tool {
namespace {

using pc::testing::ScratchDir;

const std::string kOld = "# mine\nalpha\nbeta/!\n";
const std::string kNew = "# mine\nalpha\nbeta/!\ngamma\ndelta\nepsilon\n";

unsigned LinksOf(const std::string& path) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0 ? static_cast<unsigned>(info.st_nlink) : 0;
}

// The list as a user finds it at the next start: read through ListFile,
// which puts right a rewrite that was cut short.
std::string ReadAtNextStart(const std::string& path) {
  ListFile file(path);
  std::string bytes;
  bool exists = false;
  const ListError e = file.Read(bytes, exists);
  EXPECT_FALSE(e) << e.Message();
  return bytes;
}

// A list with a second name in another folder, as a user links one list
// into two configurations.
void MakeLinkedList(const ScratchDir& dir) {
  dir.MakeDir("a");
  dir.MakeDir("b");
  dir.Write("a/en.words", kOld);
  ASSERT_EQ(::link(dir.PathOf("a/en.words").c_str(), dir.PathOf("b/other.words").c_str()), 0);
}

// The replacement in a child process that ends at its nth step, as a kill
// would (no clean-up at all): true when it got through without that step.
bool ReplaceCutAt(const std::string& path, int n) {
  const pid_t child = ::fork();
  if (child == 0) {
    int step = 0;
    ListFile file(path, [&step, n](std::string_view) {
      if (++step == n) ::_exit(3);
      return 0;
    });
    ::_exit(file.Replace(kOld, kNew) ? 1 : 0);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status));
  EXPECT_NE(WEXITSTATUS(status), 1) << "the replacement failed at step " << n;
  return WEXITSTATUS(status) == 0;
}

TEST(ListFileTest, AHardLinkedListCutAtEveryStepIsOldOrNewWholeAtTheNextStart) {
  int cuts = 0;
  std::set<std::string> seen;
  for (int n = 1;; ++n) {
    ScratchDir dir;
    MakeLinkedList(dir);
    const std::string path = dir.PathOf("a/en.words");
    if (ReplaceCutAt(path, n)) {
      EXPECT_EQ(dir.Read("b/other.words"), kNew);
      break;
    }
    ++cuts;
    SCOPED_TRACE("cut at step " + std::to_string(n));
    const std::string after = ReadAtNextStart(path);
    EXPECT_TRUE(after == kOld || after == kNew) << after;
    seen.insert(after);
    // Every name sees the same list, and the copy is gone.
    EXPECT_EQ(dir.Read("b/other.words"), after);
    EXPECT_EQ(LinksOf(path), 2u);
    EXPECT_FALSE(dir.Exists("a/en.words.qvdict-copy"));
  }
  // Cut before the copy, in the rewrite, and after it.
  EXPECT_GE(cuts, 8);
  EXPECT_EQ(seen.size(), 2u);
}

TEST(ListFileTest, AFailedStepOfAHardLinkedRewriteLeavesTheOldListOrTheNewOneWhole) {
  for (int n = 1;; ++n) {
    ScratchDir dir;
    MakeLinkedList(dir);
    const std::string path = dir.PathOf("a/en.words");
    int step = 0;
    std::string failed;
    ListFile file(path, [&](std::string_view name) {
      if (++step != n) return 0;
      failed = name;
      return EIO;
    });
    const ListError e = file.Replace(kOld, kNew);
    if (failed.empty()) {
      EXPECT_FALSE(e);
      break;
    }
    SCOPED_TRACE("failed at " + failed);
    EXPECT_EQ(e.code, EIO);
    // What it says of the list holds at once: no start needed to mend it,
    // save where the list is part-written and the message says so.
    const std::string now = dir.Read("b/other.words");
    if (e.what.find("part-written") == std::string::npos) {
      EXPECT_TRUE(now == kOld || now == kNew) << now;
    }
    const std::string after = ReadAtNextStart(path);
    EXPECT_TRUE(after == kOld || after == kNew) << after;
    EXPECT_EQ(dir.Read("b/other.words"), after);
    EXPECT_FALSE(dir.Exists("a/en.words.qvdict-copy"));
    EXPECT_FALSE(dir.Exists("a/en.words.$$$"));
  }
}

TEST(ListFileTest, AListBehindALinkIsReplacedWhereTheLinkPoints) {
  ScratchDir dir;
  dir.MakeDir("real");
  dir.Write("real/en.words", kOld);
  dir.Symlink("real/en.words", "en.words");
  ListFile file(dir.PathOf("en.words"));
  ASSERT_FALSE(file.Replace(kOld, kNew));
  EXPECT_EQ(dir.Read("real/en.words"), kNew);
  struct stat info {};
  ASSERT_EQ(::lstat(dir.PathOf("en.words").c_str(), &info), 0);
  EXPECT_TRUE(S_ISLNK(info.st_mode));
  EXPECT_EQ(dir.ListFiles(), (std::vector<std::string>{"en.words", "real"}));
}

TEST(ListFileTest, APlainListIsReplacedByARenameAndKeepsItsPermissions) {
  ScratchDir dir;
  dir.Write("en.words", kOld);
  dir.Chmod("en.words", 0640);
  struct stat before {};
  ASSERT_EQ(::stat(dir.PathOf("en.words").c_str(), &before), 0);
  // A temporary an earlier run left is taken over.
  dir.Write("en.words.$$$", "left over");
  ListFile file(dir.PathOf("en.words"));
  ASSERT_FALSE(file.Replace(kOld, kNew));
  EXPECT_EQ(dir.Read("en.words"), kNew);
  EXPECT_EQ(dir.Mode("en.words"), 0640u);
  struct stat after {};
  ASSERT_EQ(::stat(dir.PathOf("en.words").c_str(), &after), 0);
  EXPECT_NE(before.st_ino, after.st_ino);  // a new file, renamed into place
  EXPECT_EQ(dir.ListFiles(), std::vector<std::string>{"en.words"});
}

TEST(ListFileTest, AFileOfTheUsersUnderTheCopysNameIsNeitherReplacedNorTakenForACopy) {
  ScratchDir dir;
  MakeLinkedList(dir);
  dir.Write("a/en.words.qvdict-copy", "my own notes\n");
  const std::string path = dir.PathOf("a/en.words");
  EXPECT_EQ(ReadAtNextStart(path), kOld);
  ListFile file(path);
  const ListError e = file.Replace(kOld, kNew);
  EXPECT_EQ(e.code, EEXIST);
  EXPECT_EQ(e.file, dir.PathOf("a/en.words.qvdict-copy"));
  EXPECT_EQ(dir.Read("a/en.words"), kOld);
  EXPECT_EQ(dir.Read("a/en.words.qvdict-copy"), "my own notes\n");
}

TEST(ListFileTest, OnlyNoSuchFileMeansNoList) {
  ScratchDir dir;
  std::string bytes = "x";
  bool exists = true;
  EXPECT_FALSE(ListFile(dir.PathOf("none.words")).Read(bytes, exists));
  EXPECT_FALSE(exists);
  EXPECT_EQ(bytes, "");
  dir.MakeDir("folder.words");
  const ListError e = ListFile(dir.PathOf("folder.words")).Read(bytes, exists);
  EXPECT_TRUE(e);
  EXPECT_EQ(e.file, dir.PathOf("folder.words"));
}

}  // namespace
}  // namespace dictionary_tool

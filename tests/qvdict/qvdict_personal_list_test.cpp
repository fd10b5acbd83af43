// The personal list through the real qvdict: the pipe flags and never
// suggests the words it marks wrong, keeps the rest of its lines byte for
// byte, survives a list a crash left NUL bytes in and a save killed at any
// step; qvdict add and delete read a personal list by its format.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "pc/testing/program_run.h"
#include "pc/testing/scratch_dir.h"
#include "tests/qvdict/qvdict_run.h"

namespace {

// The folder's files but the index cache's, which a pipe that ends before
// its index is built does not make.
std::vector<std::string> ListedBesideTheCache(const pc::testing::ScratchDir& dir) {
  std::vector<std::string> names = dir.ListFiles();
  std::erase_if(names, [](const std::string& n) { return n == "cache" || n.rfind("cache/", 0) == 0; });
  return names;
}

using pc::testing::RunResult;
using pc::testing::ScratchDir;
using qvdict_e2e::Qvdict;

const char kBanner[] = "@(#) International Ispell Version 3.1.20 (but really qvdict 3.0)\n";

void MakeDictionary(const ScratchDir& dir) {
  dir.Write("words.txt", "the\nworld\nword\nwords\nhello\nrecieve\n");
  const RunResult r = Qvdict(dir, {"add", "EN.LEX", "words.txt"});
  ASSERT_EQ(r.exit_code, 0) << r.stderr_bytes;
}

// The pipe's answers after the banner.
std::string Pipe(const ScratchDir& dir, const std::string& input, const std::string& list = "mine.words") {
  const RunResult r = Qvdict(dir, {"-a", "-d", "EN.LEX", "-p", list}, input);
  EXPECT_EQ(r.exit_code, 0) << r.stderr_bytes;
  EXPECT_EQ(r.stderr_bytes, "");  // the editor reads standard error too
  EXPECT_EQ(r.stdout_bytes.substr(0, sizeof kBanner - 1), kBanner);
  return r.stdout_bytes.substr(std::min(r.stdout_bytes.size(), sizeof kBanner - 1));
}

unsigned LinksOf(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 ? static_cast<unsigned>(info.st_nlink) : 0;
}

TEST(QvdictPersonalListTest, WordsMarkedWrongAreFlaggedAndNeverSuggested) {
  ScratchDir dir;
  MakeDictionary(dir);
  // Without a list "recieve" is a dictionary word and "wrld" gets "world".
  EXPECT_EQ(Pipe(dir, "recieve wrld\n", "none.words"), "*\n& wrld 1 8: world\n\n");
  dir.Write("mine.words", "# my corrections\nrecieve/!\nworld/!\nfnord/=\n");
  EXPECT_EQ(Pipe(dir, "recieve wrld fnord\n"), "# recieve 0\n# wrld 8\n*\n\n");
  // Accepted for the run: no longer flagged, and never saved.
  EXPECT_EQ(Pipe(dir, "@recieve\nrecieve\n#\n"), "*\n\n");
  EXPECT_EQ(dir.Read("mine.words"), "# my corrections\nrecieve/!\nworld/!\nfnord/=\n");
  // Taken into the list as correct: the line that marked it wrong becomes a
  // comment, every other line stays as it was.
  EXPECT_EQ(Pipe(dir, "*World\n#\nworld\n"), "*\n\n");
  EXPECT_EQ(dir.Read("mine.words"), "# my corrections\nrecieve/!\n#world/!\nfnord/=\nWorld\n");
}

// What the issue found: a hard-linked list followed by the NUL bytes a cut
// rewrite left stopped every later start. Now the pipe starts silently,
// and its next save drops them and keeps the links.
TEST(QvdictPersonalListTest, AHardLinkedListEndingInNulBytesIsReadAndMendedSilently) {
  ScratchDir dir;
  MakeDictionary(dir);
  dir.Write("mine.words", std::string("fnord\n") + std::string(11, '\0'));
  ASSERT_EQ(::link(dir.PathOf("mine.words").c_str(), dir.PathOf("other.words").c_str()), 0);
  EXPECT_EQ(Pipe(dir, "fnord zork\n*zork\n#\n"), "*\n# zork 6\n\n");
  EXPECT_EQ(dir.Read("other.words"), "fnord\nzork\n");
  EXPECT_EQ(LinksOf(dir.PathOf("mine.words")), 2u);
  EXPECT_EQ(ListedBesideTheCache(dir), (std::vector<std::string>{"EN.LEX", "mine.words", "other.words", "words.txt"}));
}

TEST(QvdictPersonalListTest, AListBehindASymbolicLinkIsSavedWhereTheLinkPoints) {
  ScratchDir dir;
  MakeDictionary(dir);
  dir.MakeDir("dotfiles");
  dir.Write("dotfiles/en.words", "fnord\n");
  dir.Symlink("dotfiles/en.words", "mine.words");
  EXPECT_EQ(Pipe(dir, "*zork\n#\n"), "");
  EXPECT_EQ(dir.Read("dotfiles/en.words"), "fnord\nzork\n");
  struct stat info {};
  ASSERT_EQ(::lstat(dir.PathOf("mine.words").c_str(), &info), 0);
  EXPECT_TRUE(S_ISLNK(info.st_mode));
  EXPECT_EQ(ListedBesideTheCache(dir), (std::vector<std::string>{"EN.LEX", "dotfiles", "mine.words", "words.txt"}));
}

// A save of a hard-linked list killed at each of its steps that change a
// name or rewrite the file: the next start finds the old list or the new
// one, whole under both names, and the copy gone.
TEST(QvdictPersonalListTest, AHardLinkedListSurvivesASaveKilledAtEveryStep) {
  const std::string old_list = "# mine\nfnord\n";
  int kills = 0;
  for (int step = 1;; ++step) {
    ScratchDir dir;
    MakeDictionary(dir);
    dir.Write("mine.words", old_list);
    ASSERT_EQ(::link(dir.PathOf("mine.words").c_str(), dir.PathOf("other.words").c_str()), 0);
    pc::testing::RunSpec run;
    run.program = pc::testing::ProgramPath("qvdict");
    run.arguments = {"-a", "-d", "EN.LEX", "-p", "mine.words"};
    run.environment = {{"QV_KILL_AT_FILE_STEP", std::to_string(step)}, {"HOME", dir.path()}};
    run.working_directory = dir.path();
    run.stdin_bytes = "*zork\n#\n";
    run.timeout_seconds = 120;
    const RunResult killed = pc::testing::RunProgram(run);
    SCOPED_TRACE("killed at step " + std::to_string(step));
    if (killed.exit_code == 0) {
      EXPECT_EQ(dir.Read("other.words"), old_list + "zork\n");
      break;
    }
    ASSERT_EQ(killed.exit_code, -9) << killed.stderr_bytes;
    ++kills;
    // The next start answers, by the list as it is now.
    const std::string answer = Pipe(dir, "zork\n");
    const std::string after = dir.Read("mine.words");
    EXPECT_TRUE(after == old_list || after == old_list + "zork\n") << after;
    EXPECT_EQ(answer.rfind("*\n", 0) == 0, after != old_list) << answer;
    EXPECT_EQ(dir.Read("other.words"), after);
    EXPECT_FALSE(dir.Exists("mine.words.qvdict-copy"));
  }
  EXPECT_GE(kills, 3);
}

TEST(QvdictPersonalListTest, AddAndDeleteReadAPersonalListByItsFormat) {
  ScratchDir dir;
  MakeDictionary(dir);
  dir.MakeDir("config");
  dir.MakeDir("config/qvdict");
  dir.Write("config/qvdict/en.words",
            std::string("# my words\nfnord/=\nbadword/!\nand\\/or\nzork\n#zork2\n") + std::string(3, '\0'));
  RunResult r = Qvdict(dir, {"add", "EN.LEX", "config/qvdict/en.words"});
  ASSERT_EQ(r.exit_code, 0) << r.stderr_bytes;
  EXPECT_NE(r.stdout_bytes.find("contained 3 words"), std::string::npos) << r.stdout_bytes;
  EXPECT_NE(r.stderr_bytes.find("en.words: 3 NUL bytes at the end, left by a write cut short, passed over"),
            std::string::npos)
      << r.stderr_bytes;
  r = Qvdict(dir, {"list", "EN.LEX"});
  EXPECT_EQ(r.stdout_bytes.find("badword"), std::string::npos) << r.stdout_bytes;
  EXPECT_EQ(r.stdout_bytes.find('#'), std::string::npos) << r.stdout_bytes;
  for (const char* word : {"fnord\n", "and/or\n", "zork\n"})
    EXPECT_NE(r.stdout_bytes.find(word), std::string::npos) << word << r.stdout_bytes;
  // The same list as a plain word list, under another name: every line a word.
  dir.Write("plain.txt", "badword/!\n");
  r = Qvdict(dir, {"add", "EN.LEX", "plain.txt"});
  ASSERT_EQ(r.exit_code, 0) << r.stderr_bytes;
  r = Qvdict(dir, {"delete", "EN.LEX", "config/qvdict/en.words"});
  ASSERT_EQ(r.exit_code, 0) << r.stderr_bytes;
  EXPECT_NE(r.stdout_bytes.find("3 words deleted"), std::string::npos) << r.stdout_bytes;
  r = Qvdict(dir, {"list", "EN.LEX"});
  EXPECT_EQ(r.stdout_bytes.find("zork"), std::string::npos) << r.stdout_bytes;
  EXPECT_NE(r.stdout_bytes.find("badword/!"), std::string::npos) << r.stdout_bytes;
  // The list itself is read, not changed.
  EXPECT_EQ(dir.Read("config/qvdict/en.words").substr(0, 10), "# my words");
  // A NUL byte inside is no list.
  dir.Write("bad.words", std::string("a\0b\n", 4));
  r = Qvdict(dir, {"add", "EN.LEX", "bad.words"});
  EXPECT_EQ(r.exit_code, 2);
  EXPECT_NE(r.stderr_bytes.find("bad.words: not a word list (it holds a NUL byte at offset 1)"), std::string::npos)
      << r.stderr_bytes;
}

}  // namespace

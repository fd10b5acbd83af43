// qvdict and the names it is given: a look-up or a folder listing that fails
// is an error before anything is written, names are Linux paths, and a word
// list goes on past a DOS end-of-text byte.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "pc/testing/program_run.h"
#include "pc/testing/read_faults.h"
#include "pc/testing/same_bytes.h"
#include "pc/testing/scratch_dir.h"
#include "tests/qvdict/qvdict_run.h"

namespace {

using pc::testing::RunResult;
using pc::testing::SameBytes;
using pc::testing::ScratchDir;
using qvdict_e2e::Qvdict;

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// en.lex with four words, a hard link of it elsewhere, a link to it, and an
// older backup that holds a word the dictionary lost since.
struct Dictionaries {
  std::string old, old_backup;
  Dictionaries() {
    ScratchDir dir;
    dir.Write("w.txt", "apple\npear\nplum\ncherry\n");
    EXPECT_EQ(Qvdict(dir, {"add", "en.lex", "w.txt"}).exit_code, 0);
    dir.Write("b.txt", "apple\npear\nplum\ncherry\nquince\n");
    EXPECT_EQ(Qvdict(dir, {"add", "older.lex", "b.txt"}).exit_code, 0);
    old = dir.Read("en.lex");
    old_backup = dir.Read("older.lex");
  }
};
const Dictionaries& Made() {
  static const Dictionaries made;
  return made;
}

struct Folder {
  ScratchDir dir;
  std::string old = Made().old, old_backup = Made().old_backup;
  Folder() {
    dir.Write("en.lex", old);
    dir.Write("en.bak", old_backup);
    dir.MakeDir("other");
    EXPECT_EQ(::link(dir.PathOf("en.lex").c_str(), dir.PathOf("other/alias.lex").c_str()), 0);
    dir.Symlink("en.lex", "soft.lex");
    dir.Write("add.txt", "fig\n");
    dir.Write("del.txt", "pear\n");
  }
};

// Every stat and lstat (newfstatat), open, folder listing and link reading
// of the dictionary's folder and of the dictionary, failing in turn: each
// run ends in an error with the old files whole, or does the whole change
// with the old dictionary as the backup, every name of it seeing the new
// version. The name given is the link, so the link's reading is met too.
struct Change {
  const char* command;
  const char* list;
};
void ExpectEveryFailedLookUpAnErrorOrTheWholeChange(const Change& c) {
  {
    Folder model;
    ASSERT_EQ(Qvdict(model.dir, {c.command, "soft.lex", c.list}).exit_code, 0);
    const std::string made_new = model.dir.Read("en.lex");
    for (const char* call : {"newfstatat", "openat", "getdents64", "readlink"}) {
      for (const char* of : {"en.lex", "soft.lex", ""}) {
        pc::testing::RunSpec run;
        run.program = pc::testing::ProgramPath("qvdict");
        run.arguments = {c.command, "soft.lex", c.list};
        run.environment = {{"HOME", "/nonexistent"}};
        Folder counted;
        run.working_directory = counted.dir.path();
        const std::string path = std::string(of).empty() ? counted.dir.path() : counted.dir.PathOf(of);
        const int calls = pc::testing::CallsOf(run, path, call);
        for (int n = 1; n <= calls; ++n) {
          SCOPED_TRACE(std::string(c.command) + ": " + call + " " + std::to_string(n) + " of " + (*of ? of : "the folder"));
          Folder f;
          run.working_directory = f.dir.path();
          const RunResult r = pc::testing::RunWithCallFailing(run, f.dir.PathOf(of), call, n);
          EXPECT_EQ(f.dir.Read("other/alias.lex"), f.dir.Read("en.lex"));
          EXPECT_EQ(std::filesystem::is_symlink(f.dir.PathOf("soft.lex")), true);
          if (r.exit_code == 0) {
            EXPECT_TRUE(SameBytes(f.dir.Read("en.lex"), made_new));
            EXPECT_TRUE(SameBytes(f.dir.Read("en.bak"), model.old));
            EXPECT_TRUE(Has(r.stdout_bytes, "Old dictionary saved as " + f.dir.PathOf("en.bak"))) << r.stdout_bytes;
            continue;
          }
          EXPECT_EQ(r.exit_code, 2);
          EXPECT_TRUE(Has(r.stderr_bytes, "Input/output error")) << r.stderr_bytes;
          EXPECT_TRUE(SameBytes(f.dir.Read("en.lex"), model.old));
          // Whether a failure late in the replacement keeps the older backup
          // is the replacement's own matter; the old words are never lost.
          const std::string backup = f.dir.Read("en.bak");
          EXPECT_TRUE(backup == model.old_backup || backup == model.old);
        }
      }
    }
  }
}

TEST(QvdictNamesTest, EveryFailedLookUpOfAnAddIsAnErrorOrTheWholeChange) {
  if (!pc::testing::TracingWorks()) GTEST_SKIP() << "strace cannot run here";
  ExpectEveryFailedLookUpAnErrorOrTheWholeChange({"add", "add.txt"});
}

TEST(QvdictNamesTest, EveryFailedLookUpOfADeleteIsAnErrorOrTheWholeChange) {
  if (!pc::testing::TracingWorks()) GTEST_SKIP() << "strace cannot run here";
  ExpectEveryFailedLookUpAnErrorOrTheWholeChange({"delete", "del.txt"});
}

// A folder that cannot be listed could hold the name in another case: the
// name is an error naming the folder, never a new file beside the user's.
// The exact name is still found without the listing.
TEST(QvdictNamesTest, AFolderThatCannotBeListedIsAnErrorNamingIt) {
  struct Case {
    std::vector<std::string> arguments;
    std::string error;  // empty: done
  };
  Folder f;
  const std::string fault = "list:0:13:" + f.dir.path();
  const std::string folder = f.dir.path();
  const Case cases[] = {
      {{"add", "EN.LEX", "add.txt"}, "EN.LEX: cannot list the folder " + folder + ": Permission denied"},
      {{"lookup", "EN.LEX", "pear"}, "EN.LEX: cannot list the folder " + folder + ": Permission denied"},
      {{"add", "other/new.lex", "ADD.TXT"}, "ADD.TXT: cannot list the folder " + folder + ": Permission denied"},
      // Its temporaries' names could stand there in another case too.
      {{"add", "en.lex", "add.txt"}, f.dir.PathOf("en.lex") + ": cannot list the folder " + folder + ": Permission denied"},
      {{"lookup", "en.lex", "pear"}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments[0] + " " + c.arguments[1] + " " + c.arguments[2]);
    const std::vector<std::string> before = f.dir.ListFiles();
    const RunResult r = Qvdict(f.dir, c.arguments, "", {{"QV_LOOKUP_FAULT", fault}});
    if (c.error.empty()) {
      EXPECT_EQ(r.exit_code, 0) << r.stderr_bytes;
      continue;
    }
    EXPECT_EQ(r.exit_code, 2);
    EXPECT_EQ(r.stderr_bytes, "qvdict: " + c.error + "\n");
    EXPECT_EQ(f.dir.ListFiles(), before);
    EXPECT_TRUE(SameBytes(f.dir.Read("en.lex"), f.old));
    EXPECT_TRUE(SameBytes(f.dir.Read("en.bak"), f.old_backup));
  }
}

// A current folder that was removed is no "/": a relative name is an error.
TEST(QvdictNamesTest, ACurrentFolderThatIsGoneIsAnError) {
  ScratchDir dir;
  dir.Write("w.txt", "apple\n");
  const std::string name = "qvdict-gone-folder-" + std::to_string(::getpid()) + ".lex";
  struct Case {
    std::vector<std::string> arguments;
    std::string error;
  };
  const Case cases[] = {
      {{"add", name, dir.PathOf("w.txt")}, name + ": cannot find the current folder: No such file or directory"},
      {{"lookup", name, "apple"}, name + ": cannot find the current folder: No such file or directory"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments[0]);
    pc::testing::RunSpec run;
    run.program = "/bin/sh";
    std::string command = "mkdir gone && cd gone && rmdir ../gone && exec \"$0\"";
    for (std::size_t i = 0; i < c.arguments.size(); ++i) command += " \"$" + std::to_string(i + 1) + "\"";
    run.arguments = {"-c", command, pc::testing::ProgramPath("qvdict")};
    run.arguments.insert(run.arguments.end(), c.arguments.begin(), c.arguments.end());
    run.working_directory = dir.path();
    run.environment = {{"HOME", dir.path()}};
    const RunResult r = pc::testing::RunProgram(run);
    EXPECT_EQ(r.exit_code, 2);
    EXPECT_EQ(r.stderr_bytes, "qvdict: " + c.error + "\n");
    EXPECT_FALSE(std::filesystem::exists("/" + name));
    std::filesystem::remove("/" + name);
  }
}

// A backslash is a character of a name, as on Linux; the case of a name
// still does not matter.
TEST(QvdictNamesTest, ABackslashIsACharacterOfTheName) {
  ScratchDir dir;
  dir.MakeDir("x");
  dir.Write("w.txt", "apple\n");
  dir.Write("x\\w.txt", "pear\n");
  RunResult r = Qvdict(dir, {"add", "x\\y.lex", "w.txt", "X\\W.TXT"});
  ASSERT_EQ(r.exit_code, 0) << r.stderr_bytes;
  EXPECT_TRUE(dir.Exists("x\\y.lex"));
  EXPECT_FALSE(dir.Exists("x/y.lex"));
  r = Qvdict(dir, {"lookup", "X\\Y.LEX", "apple", "pear"});
  EXPECT_EQ(r.exit_code, 0) << r.stderr_bytes;
  EXPECT_EQ(r.stdout_bytes, "apple: found\npear: found\n");
  dir.Write("plum.txt", "plum\n");
  r = Qvdict(dir, {"add", "x\\y.lex", "plum.txt"});
  EXPECT_EQ(r.exit_code, 0) << r.stderr_bytes;
  EXPECT_TRUE(dir.Exists("x\\y.bak"));
  EXPECT_EQ(dir.ListFiles(),
            (std::vector<std::string>{"plum.txt", "w.txt", "x", "x\\w.txt", "x\\y.bak", "x\\y.lex"}));
}

// A DOS list's end-of-text byte with more lines behind it (two lists joined)
// does not end qvdict's list: the rest is read too, and the byte is told.
// One that only line ends follow is a list's plain end.
TEST(QvdictNamesTest, AWordListGoesOnPastAnEndOfTextByte) {
  std::string after;
  for (int i = 0; i < 2000; ++i) after += "w" + std::to_string(i) + "\n";
  struct Case {
    const char* name;
    std::string list;
    std::string same_as;  // the list without the byte
    std::string note;     // empty: none
  };
  const Case cases[] = {
      {"joined", "apple\r\npear\r\ncherry\r\nab\r\n\x1a" + after, "apple\npear\ncherry\nab\n" + after,
       "qvdict: all.txt: an end-of-text byte at offset 25 with 2000 lines after it; read them too\n"},
      {"inside a line", "apple\npear\x1a" "fig\x1a\r\n\x1a", "apple\npear\nfig\n",
       "qvdict: all.txt: an end-of-text byte at offset 10 with 1 line after it; read them too\n"},
      {"at the end", "apple\r\npear\r\n\x1a\r\n\x1a", "apple\npear\n", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchDir dir;
    dir.Write("all.txt", c.list);
    dir.Write("plain.txt", c.same_as);
    const RunResult r = Qvdict(dir, {"add", "a.lex", "all.txt"});
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.stderr_bytes, c.note);
    ASSERT_EQ(Qvdict(dir, {"add", "b.lex", "plain.txt"}).exit_code, 0);
    EXPECT_TRUE(SameBytes(dir.Read("a.lex"), dir.Read("b.lex")));
  }
}

}  // namespace

namespace {

// The pipe's personal list, each stat and lstat of it failing in turn (the
// reading at the start, the reading again and the replacement at `#`): the
// list is never replaced by the words of this run alone, and a failure is
// told.
TEST(QvdictNamesTest, AFailedLookUpOfThePersonalListLosesNoneOfItsWords) {
  ScratchDir dir;
  dir.Write("w.txt", "apple\n");
  ASSERT_EQ(Qvdict(dir, {"add", "en.lex", "w.txt"}).exit_code, 0);
  const std::string old = "one\ntwo\nthree\n";
  for (const char* kind : {"stat", "lstat"}) {
    for (int n = 1; n <= 8; ++n) {
      SCOPED_TRACE(std::string(kind) + " " + std::to_string(n));
      dir.Write("my.words", old);
      const std::string fault = std::string(kind) + ":" + std::to_string(n) + ":5:" + dir.PathOf("my.words");
      const RunResult r = Qvdict(dir, {"-a", "-d", "en.lex", "-p", "my.words"}, "*zebra\n#\n", {{"QV_LOOKUP_FAULT", fault}});
      const std::string now = dir.Read("my.words");
      if (r.exit_code == 0) {
        EXPECT_EQ(now, old + "zebra\n");
        continue;
      }
      EXPECT_EQ(r.exit_code, 2);
      EXPECT_EQ(r.stderr_bytes, "qvdict: my.words: Input/output error\n");
      EXPECT_TRUE(now == old || now == old + "zebra\n") << now;
    }
  }
}

}  // namespace

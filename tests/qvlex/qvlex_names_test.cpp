// qvlex and names it cannot look up: a failed look-up or folder listing ends
// the run in its window, naming the file (and the folder) and the reason,
// before anything is written.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "pc/testing/program_run.h"
#include "pc/testing/read_faults.h"
#include "pc/testing/same_bytes.h"
#include "pc/testing/scratch_dir.h"

namespace {

using pc::testing::RunResult;
using pc::testing::SameBytes;
using pc::testing::ScratchDir;

const std::string kEnter = "\r";
// An add run on the form's defaults (QV_MAIN.LEX into itself, QV_AUX.DIC),
// then Enter for a message's hint.
const std::string kAdd = kEnter + kEnter + kEnter + kEnter + kEnter;

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// A name as qvlex shows it: the full path in capitals.
std::string Shown(const ScratchDir& dir, const std::string& name) {
  std::string text = dir.PathOf(name);
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return text;
}

pc::testing::RunSpec QvlexRun(const ScratchDir& dir, std::vector<std::pair<std::string, std::string>> environment = {}) {
  pc::testing::RunSpec run;
  run.program = pc::testing::ProgramPath("qvlex");
  run.working_directory = dir.path();
  run.stdin_bytes = kAdd;
  run.timeout_seconds = 120;
  run.environment = std::move(environment);
  return run;
}

// The user's files in small letters, as Linux users name them, and an older
// backup.
struct Folder {
  ScratchDir dir;
  std::string old, old_backup;
  Folder() {
    dir.Write("w.txt", "apple\npear\nplum\n");
    pc::testing::RunSpec add;
    add.program = pc::testing::ProgramPath("qvdict");
    add.working_directory = dir.path();
    add.arguments = {"add", "qv_main.lex", "w.txt"};
    EXPECT_EQ(pc::testing::RunProgram(add).exit_code, 0);
    std::filesystem::remove(dir.PathOf("w.txt"));
    dir.Write("qv_main.bak", "an older backup");
    dir.Write("qv_aux.dic", "fig\r\n");
    old = dir.Read("qv_main.lex");
    old_backup = dir.Read("qv_main.bak");
  }
};

// A folder that can be entered but not listed: the capitals qvlex asks for
// could name the user's files there, so the run ends naming the folder. It
// neither writes QV_MAIN.LEX beside qv_main.lex nor takes the source for a
// missing one.
TEST(QvlexNamesTest, AFolderThatCannotBeListedEndsTheRunNamingIt) {
  Folder f;
  const std::vector<std::string> before = f.dir.ListFiles();
  const RunResult r = pc::testing::RunProgram(QvlexRun(f.dir, {{"QV_LOOKUP_FAULT", "list:0:13:" + f.dir.path()}}));
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_TRUE(Has(r.stdout_bytes, "IO error 13 on folder " + f.dir.path() + " of file ")) << r.stdout_bytes;
  EXPECT_TRUE(Has(r.stdout_bytes, "Permission denied - press Enter")) << r.stdout_bytes;
  EXPECT_FALSE(Has(r.stdout_bytes, "not found"));
  EXPECT_FALSE(Has(r.stdout_bytes, "written with"));
  EXPECT_EQ(f.dir.ListFiles(), before);
  EXPECT_TRUE(SameBytes(f.dir.Read("qv_main.lex"), f.old));
  EXPECT_EQ(f.dir.Read("qv_main.bak"), f.old_backup);
}

// Every stat and lstat of the dictionary, every open of it and every
// listing of its folder failing in turn: the run ends with the error in its
// window and the dictionary whole, or it is the whole change, the old
// dictionary kept under the backup's name it shows.
struct Case {
  const char* call;
  const char* of;  // empty: the folder
};
void ExpectEveryFailedCallAnErrorOrTheWholeChange(const std::vector<Case>& cases) {
  Folder model;
  ASSERT_TRUE(Has(pc::testing::RunProgram(QvlexRun(model.dir)).stdout_bytes, "written with"));
  const std::string made_new = model.dir.Read("qv_main.lex");
  for (const Case& c : cases) {
    Folder counted;
    const int calls = pc::testing::CallsOf(QvlexRun(counted.dir), counted.dir.PathOf(c.of), c.call);
    ASSERT_GT(calls, 0) << c.call << " " << c.of;
    for (int n = 1; n <= calls; ++n) {
      SCOPED_TRACE(std::string(c.call) + " " + std::to_string(n) + " of " + (*c.of ? c.of : "the folder"));
      Folder f;
      const RunResult r = pc::testing::RunWithCallFailing(QvlexRun(f.dir), f.dir.PathOf(c.of), c.call, n);
      EXPECT_FALSE(Has(r.stdout_bytes, "saved as  ")) << r.stdout_bytes;
      if (Has(r.stdout_bytes, "written with")) {
        EXPECT_TRUE(Has(r.stdout_bytes, "Old dictionary saved as " + Shown(f.dir, "QV_MAIN.BAK")))
            << r.stdout_bytes;
        EXPECT_TRUE(SameBytes(f.dir.Read("qv_main.lex"), made_new));
        EXPECT_TRUE(SameBytes(f.dir.Read("qv_main.bak"), f.old));
        continue;
      }
      EXPECT_TRUE(Has(r.stdout_bytes, "Input/output error")) << r.stdout_bytes;
      EXPECT_FALSE(f.dir.Exists("QV_MAIN.LEX"));
      // A failure past the rename says where both versions stand.
      if (f.dir.Read("qv_main.lex") == made_new) {
        EXPECT_TRUE(Has(r.stdout_bytes, "new dictionary is ")) << r.stdout_bytes;
        EXPECT_TRUE(SameBytes(f.dir.Read("qv_main.bak"), f.old));
      } else {
        EXPECT_TRUE(SameBytes(f.dir.Read("qv_main.lex"), f.old)) << r.stdout_bytes;
      }
    }
  }
}

TEST(QvlexNamesTest, EveryFailedLookUpOfTheDictionaryIsAnErrorOrTheWholeChange) {
  if (!pc::testing::TracingWorks()) GTEST_SKIP() << "strace cannot run here";
  ExpectEveryFailedCallAnErrorOrTheWholeChange({{"newfstatat", "qv_main.lex"}, {"openat", "qv_main.lex"}});
}

TEST(QvlexNamesTest, EveryFailedLookUpInItsFolderIsAnErrorOrTheWholeChange) {
  if (!pc::testing::TracingWorks()) GTEST_SKIP() << "strace cannot run here";
  ExpectEveryFailedCallAnErrorOrTheWholeChange({{"getdents64", ""}, {"newfstatat", ""}});
}

}  // namespace

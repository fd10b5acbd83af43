#include "pc/kept_listing.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <string>

#include "pc/file_faults.h"
#include "pc/file_replacement.h"
#include "pc/files.h"
#include "pc/folder_lock.h"
#include "pc/testing/scratch_dir.h"

namespace pc {
namespace {

using testing::ScratchDir;

std::string Upper(std::string text) {
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return text;
}

void Lock(FolderLocks& locks, const std::string& folder) {
  ASSERT_EQ(locks.Take({folder}, nullptr), LockOutcome::kTaken);
  ASSERT_TRUE(locks.Unlocked().empty());
}

// A whole replacement of name by bytes; the first step that fails, or 0.
int Replace(const std::string& name, const std::string& bytes, FileReplacement& r) {
  if (const int code = r.Plan(name, "BAK"); code != 0) return code;
  if (const int code = r.RestoreUnfinished(); code != 0) return code;
  if (const int code = r.Begin(); code != 0) return code;
  if (r.NewFile().Write(bytes.data(), bytes.size()) != bytes.size()) return r.NewFile().Error();
  if (const int code = r.Commit(); code != 0) return code;
  r.RemoveLeftovers(false);
  return 0;
}

// The folder's second listing fails: under the lock none is made, since the
// replacement's names are all answered from the one listing it keeps;
// without the lock each step lists afresh. A first listing that fails is
// the error of the step that needed it.
TEST(KeptListing, AReplacementUnderItsFoldersLockListsTheFolderOnce) {
  struct Case {
    const char* what;
    bool locked;
    bool exists;
    std::uint64_t failing;  // the listing that fails
    int code;
  };
  const Case cases[] = {
      {"a new file, locked", true, false, 2, 0},
      {"an old file, locked", true, true, 2, 0},
      {"a new file, not locked", false, false, 2, EIO},
      {"a new file, locked, its first listing failing", true, false, 1, EIO},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchDir dir;
    if (c.exists) dir.Write("words.lex", "old");
    FolderLocks locks;
    if (c.locked) Lock(locks, dir.path());
    faults::FailLookUp(faults::LookUp::kList, c.failing, EIO, dir.path());
    FileReplacement r;
    const int code = Replace(dir.PathOf("words.lex"), "new", r);
    faults::FailLookUp(faults::LookUp::kList, 0, 0);
    EXPECT_EQ(code, c.code);
    if (c.code != 0) {
      r.RemoveLeftovers(false);
      continue;
    }
    EXPECT_EQ(dir.Read("words.lex"), "new");
    EXPECT_EQ(dir.Read("words.bak"), c.exists ? "old" : "");
    EXPECT_EQ(dir.ListFiles().size(), c.exists ? 2u : 1u);
  }
}

// The run's own creates, renames and removes keep the listing true: a backup
// that the run itself made under another spelling is the one replaced next,
// and once
// the run removed it, the backup takes the usual spelling; no listing is
// made after the first.
TEST(KeptListing, TheRunsOwnChangesKeepItTrue) {
  ScratchDir dir;
  dir.Write("words.lex", "one");
  FolderLocks locks;
  Lock(locks, dir.path());
  faults::FailLookUp(faults::LookUp::kList, 2, EIO, dir.path());
  FileReplacement first, second, third;
  EXPECT_EQ(Replace(dir.PathOf("words.lex"), "two", first), 0);
  EXPECT_EQ(RemoveOwnFile(dir.PathOf("words.bak")), 0);
  File made;
  EXPECT_EQ(made.Create(dir.PathOf("WORDS.BAK")), 0);
  EXPECT_EQ(made.Close(), 0);
  EXPECT_EQ(Replace(dir.PathOf("words.lex"), "three", second), 0);
  EXPECT_EQ(second.BackupName(), dir.PathOf("WORDS.BAK"));
  EXPECT_EQ(RemoveOwnFile(dir.PathOf("WORDS.BAK")), 0);
  EXPECT_EQ(Replace(dir.PathOf("words.lex"), "four", third), 0);
  faults::FailLookUp(faults::LookUp::kList, 0, 0);
  EXPECT_EQ(third.BackupName(), dir.PathOf("words.bak"));
  EXPECT_EQ(dir.ListFiles(), (std::vector<std::string>{"words.bak", "words.lex"}));
  EXPECT_EQ(dir.Read("words.lex"), "four");
  EXPECT_EQ(dir.Read("words.bak"), "three");
}

// Another program makes case-twins of the run's names while it runs: the
// run makes and removes only its own files under the names it gave them,
// and every file of the other program stays as it was. Once the lock is
// given up, a new plan sees them.
TEST(KeptListing, ACaseTwinAnotherProgramMakesDuringTheRunIsLeftAlone) {
  ScratchDir dir;
  dir.Write("words.lex", "old");
  {
    FolderLocks locks;
    Lock(locks, dir.path());
    FileReplacement r;
    ASSERT_EQ(r.Plan(dir.PathOf("words.lex"), "BAK"), 0);
    ASSERT_EQ(r.RestoreUnfinished(), 0);
    for (const char* twin : {"WORDS.$$$", "WORDS.$$1", "WORDS.BAK", "WORDS.$$B"}) dir.Write(twin, "user");
    ASSERT_EQ(r.Begin(), 0);
    EXPECT_EQ(r.NewFileName(), dir.PathOf("words.$$$"));
    ASSERT_EQ(r.NewFile().Write("new", 3), 3u);
    ASSERT_EQ(r.Commit(), 0);
    r.RemoveLeftovers(false);
  }
  EXPECT_EQ(dir.Read("words.lex"), "new");
  EXPECT_EQ(dir.Read("words.bak"), "old");
  for (const char* twin : {"WORDS.$$$", "WORDS.$$1", "WORDS.BAK", "WORDS.$$B"}) EXPECT_EQ(dir.Read(twin), "user") << twin;
  FileReplacement later;
  ASSERT_EQ(later.Plan(dir.PathOf("words.lex"), "BAK"), 0);
  EXPECT_EQ(later.Temporaries()[1], dir.PathOf("WORDS.$$1"));
}

// Names of the locked folder under another spelling of its path lead into
// it, though a case-twin of the folder appears beside it; once the lock is
// given up, the twin is found as any other name would be.
TEST(KeptListing, ALockedFolderIsFoundUnderAnySpellingOfItsPath) {
  ScratchDir dir;
  dir.MakeDir("Sub");
  const std::string locked = dir.PathOf("Sub");
  auto resolved = [](const std::string& name) {
    std::string path;
    EXPECT_EQ(ResolveOnDisk(name, path), 0) << name;
    return path;
  };
  {
    FolderLocks locks;
    Lock(locks, locked);
    EXPECT_EQ(resolved(Upper(dir.PathOf("sub")) + "/new.lex"), locked + "/new.lex");
    ASSERT_EQ(::mkdir(dir.PathOf("SUB").c_str(), 0700), 0);
    EXPECT_EQ(resolved(dir.PathOf("sUB/new.lex")), locked + "/new.lex");
    // Typed as it stands on disk, the twin is the folder meant.
    EXPECT_EQ(resolved(dir.PathOf("SUB/new.lex")), dir.PathOf("SUB/new.lex"));
  }
  EXPECT_EQ(resolved(dir.PathOf("sUB/new.lex")), dir.PathOf("SUB/new.lex"));
}

}  // namespace
}  // namespace pc

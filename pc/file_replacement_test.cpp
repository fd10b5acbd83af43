#include "pc/file_replacement.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "pc/file_faults.h"
#include "pc/testing/scratch_dir.h"

namespace pc {
namespace {

using testing::ScratchDir;
using Names = std::vector<std::string>;

// The extension is always passed as BAK; its case comes from the path. For Qv_Main.Lex the letters
// L, e, x turn it into Bak. Without an extension the whole last component is the model, so words
// gives bak, and the dot in /d.lex/en belongs to the folder and does not count.
TEST(FileReplacementNames, TemporariesAndBackupsFollowTheNameOnDisk) {
  struct Case {
    const char* path;
    std::string backup, first, last;
  };
  const Case cases[] = {
      {"/d/QV_MAIN.LEX", "/d/QV_MAIN.BAK", "/d/QV_MAIN.$$$", "/d/QV_MAIN.$$9"},
      {"/d/qv_main.lex", "/d/qv_main.bak", "/d/qv_main.$$$", "/d/qv_main.$$9"},
      {"/d/Qv_Main.Lex", "/d/Qv_Main.Bak", "/d/Qv_Main.$$$", "/d/Qv_Main.$$9"},
      {"/d/words", "/d/words.bak", "/d/words.$$$", "/d/words.$$9"},
      {"/d/WORDS", "/d/WORDS.BAK", "/d/WORDS.$$$", "/d/WORDS.$$9"},
      {"/d.lex/en", "/d.lex/en.bak", "/d.lex/en.$$$", "/d.lex/en.$$9"},
      {"/d/en.x9", "/d/en.bak", "/d/en.$$$", "/d/en.$$9"},
      {"/d/EN.LEX.BAK", "/d/EN.LEX.BAK", "/d/EN.LEX.$$$", "/d/EN.LEX.$$9"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(WithExtensionLike(c.path, "BAK"), c.backup);
    EXPECT_EQ(TemporaryNameOf(c.path, 0), c.first);
    EXPECT_EQ(TemporaryNameOf(c.path, 9), c.last);
  }
}

// A file under its own backup's name or a temporary's would be replaced by
// itself or removed as a leftover: the caller learns it before Begin.
TEST(FileReplacementNames, AFileNamedLikeItsBackupOrATemporaryIsTold) {
  struct Case {
    const char* file;
    const char* backup_extension;
    bool clash;
  };
  const Case cases[] = {
      {"x.bak", "BAK", true},  {"X.BAK", "BAK", true},  {"x.Bak", "BAK", true},  {"x.lex.bak", "BAK", true},
      {"x.$$$", "BAK", true},  {"x.$$1", "BAK", true},  {"x.$$9", "BAK", true},  {"x.$$$", "", true},
      {"x.bak", "", false},    {"x.lex", "BAK", false}, {"x", "BAK", false},     {"x.$$0", "BAK", false},
      {"bak", "BAK", false},   {"x.bak.lex", "BAK", false}, {"x.$$b", "BAK", true},  {"X.$$B", "BAK", true},
      {"x.$$b", "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    ScratchDir dir;
    for (bool there : {false, true}) {
      if (there) dir.Write(c.file, "old");
      FileReplacement r;
      ASSERT_EQ(r.Plan(dir.PathOf(c.file), c.backup_extension), 0);
      const std::string clash = r.OwnNameClash();
      EXPECT_EQ(!clash.empty(), c.clash);
      if (c.clash) {
        EXPECT_EQ(clash, dir.PathOf(c.file));
      }
    }
  }
}

// A run of the whole protocol: the new contents written, then committed.
int Replace(FileReplacement& r, std::string_view name, std::string_view contents) {
  if (int code = r.Plan(name, "BAK"); code != 0) return code;
  if (int code = r.Begin(); code != 0) return code;
  if (r.NewFile().Write(contents.data(), contents.size()) != contents.size()) return r.NewFile().Error();
  return r.Commit();
}

// A name that cannot be looked up is no plan: neither a new file beside a
// user's file in a folder that cannot be listed, nor a link or a linked file
// taken for a plain one.
TEST(FileReplacement, APlanWhoseNamesCannotBeLookedUpFails) {
  ScratchDir dir;
  dir.Write("en.lex", "old");
  dir.Symlink("en.lex", "soft.lex");
  struct Case {
    faults::LookUp kind;
    std::string at, name;
    int code;
  };
  const Case cases[] = {
      {faults::LookUp::kList, dir.path(), dir.PathOf("EN.LEX"), EACCES},  // the name
      {faults::LookUp::kList, dir.path(), dir.PathOf("en.lex"), EACCES},  // its backup's and temporaries'
      {faults::LookUp::kLstat, dir.PathOf("soft.lex"), dir.PathOf("soft.lex"), EIO},
      {faults::LookUp::kStat, dir.PathOf("en.lex"), dir.PathOf("soft.lex"), EIO},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FileReplacement r;
    faults::FailLookUp(c.kind, 0, c.code, c.at);
    EXPECT_EQ(r.Plan(c.name, "BAK"), c.code);
    faults::FailLookUp(c.kind, 0, 0);
    EXPECT_EQ(r.FileName(), "");
    EXPECT_EQ(dir.ListFiles(), (Names{"en.lex", "soft.lex"}));
  }
}

TEST(FileReplacement, KeepsTheOldFileAsItsBackupAndTakesItsName) {
  ScratchDir dir;
  dir.Write("en.lex", "old");
  // The temporary is created owner-only, so 0640 on the result shows that the old file's bits were
  // copied before the rename.
  dir.Chmod("en.lex", 0640);
  dir.Write("EN.BAK", "older");
  FileReplacement r;
  ASSERT_EQ(Replace(r, dir.PathOf("EN.LEX"), "new"), 0);
  EXPECT_EQ(r.TheWay(), FileReplacement::Way::kRename);
  EXPECT_EQ(r.FileName(), dir.PathOf("en.lex"));
  EXPECT_EQ(r.BackupName(), dir.PathOf("EN.BAK"));  // the one there, whatever its spelling
  EXPECT_EQ(dir.Read("en.lex"), "new");
  EXPECT_EQ(dir.Read("EN.BAK"), "old");
  EXPECT_EQ(dir.Mode("en.lex"), 0640u);
  r.RemoveLeftovers(false);
  EXPECT_EQ(dir.ListFiles(), (Names{"EN.BAK", "en.lex"}));
}

TEST(FileReplacement, ANewFileGetsTheUsualPermissionsOnlyWhenComplete) {
  ScratchDir dir;
  FileReplacement r;
  ASSERT_EQ(r.Plan(dir.PathOf("NEW.LEX"), "BAK"), 0);
  EXPECT_EQ(r.TheWay(), FileReplacement::Way::kNew);
  EXPECT_FALSE(r.KeepsBackup());
  ASSERT_EQ(r.Begin(), 0);
  EXPECT_EQ(r.NewFileName(), dir.PathOf("NEW.$$$"));
  EXPECT_EQ(dir.Mode("NEW.$$$"), 0600u);
  ASSERT_EQ(r.Commit(), 0);
  EXPECT_EQ(dir.ListFiles(), (Names{"NEW.LEX"}));
  EXPECT_NE(dir.Mode("NEW.LEX") & 0044u, 0u);  // the umask of a test run leaves read bits
}

TEST(FileReplacement, ALinkStaysALinkAndTheFileItNamesIsReplaced) {
  ScratchDir dir;
  dir.MakeDir("REAL");
  dir.Write("REAL/en.lex", "old");
  dir.Symlink("REAL/en.lex", "HOP");
  // Two hops, so following a single link would end at HOP and replace a link instead of the file.
  dir.Symlink("HOP", "EN.LEX");
  FileReplacement r;
  ASSERT_EQ(Replace(r, dir.PathOf("EN.LEX"), "new"), 0);
  EXPECT_TRUE(std::filesystem::is_symlink(dir.PathOf("EN.LEX")));
  EXPECT_EQ(dir.Read("REAL/en.lex"), "new");
  EXPECT_EQ(dir.Read("REAL/en.bak"), "old");
  // The backup went beside the real file, in REAL, so the folder of the links gains no entry.
  EXPECT_EQ(dir.ListFiles(), (Names{"EN.LEX", "HOP", "REAL"}));
}

TEST(FileReplacement, EveryHardLinkSeesTheNewVersionAndTheBackupIsACopy) {
  ScratchDir dir;
  // The old text is longer than the new on purpose. A rewrite in place that did not cut the file
  // to size would leave "new old version".
  dir.Write("EN.LEX", "the old version");
  std::filesystem::create_hard_link(dir.PathOf("EN.LEX"), dir.PathOf("OTHER"));
  FileReplacement r;
  ASSERT_EQ(Replace(r, dir.PathOf("EN.LEX"), "new"), 0);
  EXPECT_EQ(dir.Read("EN.LEX"), "new");
  EXPECT_EQ(dir.Read("OTHER"), "new");
  EXPECT_EQ(dir.Read("EN.BAK"), "the old version");
  // A backup made as a hard link would share the file being rewritten and would lose the old
  // version with it.
  EXPECT_EQ(std::filesystem::hard_link_count(dir.PathOf("EN.BAK")), 1u);
  r.RemoveLeftovers(false);
  EXPECT_EQ(dir.ListFiles(), (Names{"EN.BAK", "EN.LEX", "OTHER"}));
}

TEST(FileReplacement, WhatStandsUnderATemporaryNameIsRemovedNotFollowed) {
  ScratchDir dir;
  dir.Write("EN.LEX", "old");
  dir.Write("VICTIM", "precious");
  dir.Symlink("VICTIM", "EN.$$$");
  dir.Write("EN.$$4", "left over");
  dir.Chmod("EN.$$4", 0444);
  FileReplacement r;
  ASSERT_EQ(Replace(r, dir.PathOf("EN.LEX"), "new"), 0);
  r.RemoveLeftovers(false);
  EXPECT_EQ(dir.Read("VICTIM"), "precious");
  EXPECT_EQ(dir.ListFiles(), (Names{"EN.BAK", "EN.LEX", "VICTIM"}));
  // A folder there is an error; nothing else changes.
  dir.MakeDir("EN.$$$");
  ASSERT_EQ(r.Plan(dir.PathOf("EN.LEX"), "BAK"), 0);
  EXPECT_EQ(r.Begin(), EISDIR);
  EXPECT_EQ(r.NewFileName(), dir.PathOf("EN.$$$"));
  EXPECT_EQ(dir.Read("EN.LEX"), "new");
}

TEST(FileReplacement, ABackupThatCannotBeReplacedLeavesBothVersions) {
  for (const bool folder : {false, true}) {
    SCOPED_TRACE(folder);
    ScratchDir dir;
    dir.Write("EN.LEX", "old");
    if (folder) {
      dir.MakeDir("EN.BAK");
    } else {
      dir.Write("EN.BAK", "read-only");
      dir.Chmod("EN.BAK", 0444);
    }
    FileReplacement r;
    // KeepBackup checks what stands under the backup's name before it links or renames anything,
    // so both versions are still whole when it refuses.
    EXPECT_EQ(Replace(r, dir.PathOf("EN.LEX"), "new"), folder ? EISDIR : EACCES);
    EXPECT_EQ(r.FailedStep(), FileReplacement::Step::kBackup);
    EXPECT_EQ(dir.Read("EN.LEX"), "old");
    EXPECT_EQ(dir.Read("EN.$$$"), "new");
    // The failed Commit leaves the temporary marked as taken, and that mark is what makes this
    // call spare EN.$$$.
    r.RemoveLeftovers(true);
    EXPECT_EQ(dir.ListFiles(), (Names{"EN.$$$", "EN.BAK", "EN.LEX"}));
  }
}

// The old version a stopped run left under NAME.$$B is put back before the
// file is read: renamed over a plain file (or where the file is gone),
// written into one with other hard links, so that every name sees it. A
// hard link of the file itself there is only a leftover, a symbolic link a
// planted one: both removed, nothing followed. A folder there is an error.
TEST(FileReplacement, TheOldVersionAStoppedRunLeftIsPutBack) {
  struct Case {
    const char* name;
    void (*prepare)(const ScratchDir&);
    int code;
    bool restored;
    Names files;
    const char* now;  // what EN.LEX then holds
  };
  const auto part_written = [](const ScratchDir& d) {
    d.Write("EN.LEX", "new bytes over the old");
    d.Write("EN.$$B", "the old version");
  };
  const Case cases[] = {
      {"a plain file", part_written, 0, true, {"EN.BAK", "EN.LEX"}, "the old version"},
      {"a file with another hard link",
       [](const ScratchDir& d) {
         d.Write("EN.LEX", "new bytes over the old");
         std::filesystem::create_hard_link(d.PathOf("EN.LEX"), d.PathOf("OTHER"));
         d.Write("EN.$$B", "the old version");
       },
       0, true, {"EN.BAK", "EN.LEX", "OTHER"}, "the old version"},
      {"the file gone", [](const ScratchDir& d) { d.Write("EN.$$B", "the old version"); }, 0, true, {"EN.BAK", "EN.LEX"},
       "the old version"},
      {"a hard link of the file",
       [](const ScratchDir& d) {
         d.Write("EN.LEX", "the old version");
         std::filesystem::create_hard_link(d.PathOf("EN.LEX"), d.PathOf("EN.$$B"));
       },
       0, false, {"EN.BAK", "EN.LEX"}, "the old version"},
      {"a symbolic link",
       [](const ScratchDir& d) {
         d.Write("EN.LEX", "the file");
         d.Write("VICTIM", "precious");
         d.Symlink("VICTIM", "EN.$$B");
       },
       0, false, {"EN.BAK", "EN.LEX", "VICTIM"}, "the file"},
      {"a folder",
       [](const ScratchDir& d) {
         d.Write("EN.LEX", "the file");
         d.MakeDir("EN.$$B");
       },
       EISDIR, false, {"EN.$$B", "EN.BAK", "EN.LEX"}, "the file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchDir dir;
    dir.Write("EN.BAK", "the backup before");
    c.prepare(dir);
    FileReplacement r;
    ASSERT_EQ(r.Plan(dir.PathOf("EN.LEX"), "BAK"), 0);
    EXPECT_EQ(r.PendingBackupName(), dir.PathOf("EN.$$B"));
    EXPECT_EQ(r.RestoreUnfinished(), c.code);
    EXPECT_EQ(r.Restored(), c.restored);
    EXPECT_EQ(dir.ListFiles(), c.files);
    EXPECT_EQ(dir.Read("EN.LEX"), c.now);
    EXPECT_EQ(dir.Read("EN.BAK"), "the backup before");
    if (dir.Exists("OTHER")) {
      EXPECT_EQ(dir.Read("OTHER"), c.now);
    }
    if (dir.Exists("VICTIM")) {
      EXPECT_EQ(dir.Read("VICTIM"), "precious");
    }
    // Not put back, the copy stops Begin: the file may be no whole version.
    EXPECT_EQ(r.Begin(), c.code == 0 ? 0 : EEXIST);
    r.RemoveLeftovers(false);
  }
  // Without a backup there is no copy to wait for.
  ScratchDir dir;
  dir.Write("words", "list");
  FileReplacement r;
  ASSERT_EQ(r.Plan(dir.PathOf("words"), ""), 0);
  EXPECT_EQ(r.PendingBackupName(), "");
  EXPECT_EQ(r.RestoreUnfinished(), 0);
  EXPECT_FALSE(r.Restored());
}

// The earlier backup is replaced only once the new version has its name,
// and the copy that waited for its name is gone.
TEST(FileReplacement, TheEarlierBackupGoesOnlyWhenTheNewVersionIsInPlace) {
  for (const bool linked : {false, true}) {
    SCOPED_TRACE(linked ? "in place" : "by rename");
    ScratchDir dir;
    dir.Write("en.lex", "the old version");
    dir.Write("en.bak", "the backup before");
    if (linked) std::filesystem::create_hard_link(dir.PathOf("en.lex"), dir.PathOf("OTHER"));
    FileReplacement r;
    ASSERT_EQ(r.Plan(dir.PathOf("en.lex"), "BAK"), 0);
    EXPECT_EQ(r.PendingBackupName(), dir.PathOf("en.$$b"));
    ASSERT_EQ(r.RestoreUnfinished(), 0);
    ASSERT_EQ(r.Begin(), 0);
    EXPECT_EQ(r.TheWay(), linked ? FileReplacement::Way::kRewriteInPlace : FileReplacement::Way::kRename);
    ASSERT_EQ(r.NewFile().Write("new", 3), 3u);
    EXPECT_EQ(dir.Read("en.bak"), "the backup before");
    ASSERT_EQ(r.Commit(), 0);
    r.RemoveLeftovers(false);
    EXPECT_EQ(dir.Read("en.lex"), "new");
    EXPECT_EQ(dir.Read("en.bak"), "the old version");
    EXPECT_EQ(dir.ListFiles(), linked ? (Names{"OTHER", "en.bak", "en.lex"}) : (Names{"en.bak", "en.lex"}));
  }
  // A backup that is the file's only other name is no reason to rewrite in
  // place: it holds the old version already.
  ScratchDir dir;
  dir.Write("en.lex", "the old version");
  std::filesystem::create_hard_link(dir.PathOf("en.lex"), dir.PathOf("en.bak"));
  FileReplacement r;
  ASSERT_EQ(Replace(r, dir.PathOf("en.lex"), "new"), 0);
  EXPECT_EQ(r.TheWay(), FileReplacement::Way::kRename);
  r.RemoveLeftovers(false);
  EXPECT_EQ(dir.Read("en.lex"), "new");
  EXPECT_EQ(dir.Read("en.bak"), "the old version");
  EXPECT_EQ(dir.ListFiles(), (Names{"en.bak", "en.lex"}));
}

TEST(FileReplacement, ADeviceIsWrittenStraightThrough) {
  FileReplacement r;
  ASSERT_EQ(r.Plan("/dev/null", "BAK"), 0);
  EXPECT_EQ(r.TheWay(), FileReplacement::Way::kStraightThrough);
  EXPECT_FALSE(r.KeepsBackup());
  ASSERT_EQ(r.Begin(), 0);
  EXPECT_EQ(r.NewFileName(), "/dev/null");
  EXPECT_EQ(r.NewFile().Write("x", 1), 1u);
  EXPECT_EQ(r.Commit(), 0);
  EXPECT_TRUE(std::filesystem::is_character_file("/dev/null"));
}

}  // namespace
}  // namespace pc

/*
 * Runs the operations on names against real files in a scratch folder and checks both the returned
 * error number and what is left on disk. Many calls spell a name in another case than the entry
 * has, to show that the existing entry is the one meant. Small helpers turn an unexpected error
 * into a test failure and hand back only the answer. The last test injects look-up errors through
 * the fault plan, which the whole process shares, so it has to be switched off again after each
 * call.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "pc/file_faults.h"
#include "pc/files.h"
#include "pc/testing/scratch_dir.h"

namespace pc {
namespace {

using testing::ScratchDir;
using Names = std::vector<std::string>;

// The answers of the look-ups that must not fail here.
bool Exists(std::string_view name) {
  bool exists = false;
  // EXPECT and not ASSERT: a fatal assertion can stand only in a function that returns void.
  EXPECT_EQ(FileExists(name, exists), 0) << name;
  return exists;
}
EntryKind Kind(std::string_view name) {
  EntryKind kind = EntryKind::kNothing;
  EXPECT_EQ(KindOf(name, kind), 0) << name;
  return kind;
}
bool Same(std::string_view a, std::string_view b) {
  bool same = false;
  EXPECT_EQ(SameFile(a, b, same), 0) << a << " " << b;
  return same;
}
bool SameAsAny(std::string_view a, const std::vector<std::string>& names) {
  bool same = false;
  EXPECT_EQ(SameFileAsAny(a, names, same), 0) << a;
  return same;
}

TEST(DeleteFile, DeletesTheMatchingEntry) {
  ScratchDir dir;
  dir.Write("words.bak", "x");
  EXPECT_EQ(DeleteFile(dir.PathOf("WORDS.BAK")), 0);
  EXPECT_EQ(dir.ListFiles(), Names{});
  EXPECT_EQ(DeleteFile(dir.PathOf("WORDS.BAK")), ENOENT);
}

TEST(DeleteFile, PrefersExactMatch) {
  ScratchDir dir;
  // The two names differ only in case, so this needs a file system that tells them apart.
  dir.Write("A.TXT", "1");
  dir.Write("a.txt", "2");
  EXPECT_EQ(DeleteFile(dir.PathOf("a.txt")), 0);
  EXPECT_EQ(dir.ListFiles(), Names{"A.TXT"});
}

TEST(DeleteFile, RefusesReadOnlyFilesAndDirectories) {
  ScratchDir dir;
  dir.Write("RO.LEX", "x");
  dir.Chmod("RO.LEX", 0444);
  dir.MakeDir("SUB");
  // The refusal comes from the mode bits, which DeleteFile looks at before it unlinks; unlink
  // itself asks for write permission on the folder, not on the file.
  EXPECT_EQ(DeleteFile(dir.PathOf("ro.lex")), EACCES);
  EXPECT_EQ(DeleteFile(dir.PathOf("SUB")), EISDIR);
  EXPECT_EQ(dir.ListFiles(), (Names{"RO.LEX", "SUB"}));
}

TEST(CreateFolders, MakesTheMissingOnesAndRefusesAFileInTheWay) {
  ScratchDir dir;
  // CreateFolders tries each prefix that ends before a slash, then the full path, so a is made
  // before a/b and a/b before a/b/c.
  EXPECT_EQ(CreateFolders(dir.PathOf("a/b/c")), 0);
  EXPECT_EQ(Kind(dir.PathOf("a/b/c")), EntryKind::kFolder);
  EXPECT_EQ(CreateFolders(dir.PathOf("a/b")), 0);  // there already
  dir.Write("f", "x");
  // The walk stops at f: mkdir reports EEXIST, the status shows no folder, and g is never tried.
  EXPECT_EQ(CreateFolders(dir.PathOf("f/g")), ENOTDIR);
  EXPECT_EQ(CreateFolders(dir.PathOf("f")), ENOTDIR);
}

TEST(RenameFile, CaseInsensitiveSourceAndTarget) {
  ScratchDir dir;
  dir.Write("main.lex", "old");
  dir.Write("Main.$$$", "new");
  // The target that differs only in case is replaced, not joined by a twin.
  EXPECT_EQ(RenameFile(dir.PathOf("MAIN.LEX"), dir.PathOf("MAIN.BAK")), 0);
  // The first rename has freed the name main.lex, so nothing matches the target and it is created
  // in the spelling asked for.
  EXPECT_EQ(RenameFile(dir.PathOf("MAIN.$$$"), dir.PathOf("MAIN.LEX")), 0);
  EXPECT_EQ(dir.ListFiles(), (Names{"MAIN.BAK", "MAIN.LEX"}));
  dir.Write("other", "third");
  // Here main.bak matches the entry MAIN.BAK, which keeps its spelling and takes the new content.
  EXPECT_EQ(RenameFile(dir.PathOf("OTHER"), dir.PathOf("main.bak")), 0);
  EXPECT_EQ(dir.ListFiles(), (Names{"MAIN.BAK", "MAIN.LEX"}));
  EXPECT_EQ(dir.Read("MAIN.BAK"), "third");
  EXPECT_EQ(dir.Read("MAIN.LEX"), "new");
}

TEST(RenameFile, Errors) {
  ScratchDir dir;
  dir.Write("A", "a");
  dir.Write("RO", "keep");
  dir.Chmod("RO", 0444);
  EXPECT_EQ(RenameFile(dir.PathOf("MISSING"), dir.PathOf("B")), ENOENT);
  EXPECT_EQ(RenameFile(dir.PathOf("A"), dir.PathOf("NO/SUCH/B")), ENOENT);
  // Replacing a read-only file would delete it.
  EXPECT_EQ(RenameFile(dir.PathOf("A"), dir.PathOf("ro")), EACCES);
  EXPECT_EQ(dir.Read("RO"), "keep");
  // A read-only file itself may move.
  EXPECT_EQ(RenameFile(dir.PathOf("RO"), dir.PathOf("RO2")), 0);
  EXPECT_EQ(dir.ListFiles(), (Names{"A", "RO2"}));
  // The same entry under another case: nothing to do.
  EXPECT_EQ(RenameFile(dir.PathOf("a"), dir.PathOf("A.")), 0);
  // Both spellings resolve to A, so RenameFile finds source and target equal and returns before it
  // changes a name.
  EXPECT_EQ(dir.ListFiles(), (Names{"A", "RO2"}));
}

TEST(RenameFile, OntoAHardLinkOfItselfLeavesOneName) {
  ScratchDir dir;
  dir.Write("NEW.$$$", "new");
  // Both names now share one inode. A plain rename between them succeeds and does nothing, so
  // RenameFile unlinks the source name instead.
  ASSERT_EQ(::link(dir.PathOf("NEW.$$$").c_str(), dir.PathOf("WORDS.LEX").c_str()), 0);
  EXPECT_EQ(RenameFile(dir.PathOf("NEW.$$$"), dir.PathOf("words.lex")), 0);
  EXPECT_EQ(dir.ListFiles(), Names{"WORDS.LEX"});
  EXPECT_EQ(dir.Read("WORDS.LEX"), "new");
}

TEST(FileExists, FilesNotDirectories) {
  ScratchDir dir;
  dir.Write("F", "");
  dir.MakeDir("D");
  dir.Symlink("F", "LINK");
  dir.Symlink("NOWHERE", "DANGLING");
  EXPECT_TRUE(Exists(dir.PathOf("f")));
  // FileExists follows links, so a link to a file counts as a file, while one that leads nowhere
  // is absent without being an error.
  EXPECT_TRUE(Exists(dir.PathOf("link")));
  EXPECT_FALSE(Exists(dir.PathOf("D")));
  EXPECT_FALSE(Exists(dir.PathOf("dangling")));
  EXPECT_FALSE(Exists(dir.PathOf("G")));
}

TEST(SameFile, LinksAndNames) {
  ScratchDir dir;
  dir.MakeDir("SUB");
  dir.Write("WORDS.LEX", "x");
  // The same content as WORDS.LEX, so that only identity, device and inode, can tell the two
  // apart.
  dir.Write("OTHER.LEX", "x");
  dir.Symlink("WORDS.LEX", "SOFT.LEX");
  // The target is relative to the folder of the link, SUB, not to the scratch folder.
  dir.Symlink("../WORDS.LEX", "SUB/UP.LEX");
  ASSERT_EQ(::link(dir.PathOf("WORDS.LEX").c_str(), dir.PathOf("HARD.LEX").c_str()), 0);
  // A missing name is not the same file as anything, not even as itself, because there is no
  // status to compare.
  struct Case {
    const char* a;
    const char* b;
    bool same;
  } cases[] = {
      {"WORDS.LEX", "words.lex", true}, {"WORDS.LEX", "SUB/../WORDS.LEX", true},
      {"WORDS.LEX", "HARD.LEX", true},  {"soft.lex", "WORDS.LEX", true},
      {"SUB/UP.LEX", "hard.lex", true}, {"WORDS.LEX", "OTHER.LEX", false},
      {"WORDS.LEX", "MISSING", false},  {"MISSING", "MISSING", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Same(dir.PathOf(c.a), dir.PathOf(c.b)), c.same) << c.a << " " << c.b;
    // The same among others that are not the file, missing ones included.
    const std::vector<std::string> among = {dir.PathOf("MISSING2"), dir.PathOf(c.b), dir.PathOf("other.lex")};
    EXPECT_EQ(SameAsAny(dir.PathOf(c.a), among), c.same) << c.a << " " << c.b;
  }
  // With an empty list the loop does not run and the answer stays false.
  EXPECT_FALSE(SameAsAny(dir.PathOf("WORDS.LEX"), {}));
}

TEST(CopyPermissions, GivesTheModeBits) {
  ScratchDir dir;
  dir.Write("OLD", "");
  dir.Write("NEW", "");
  // The modes differ beforehand, so a call that did nothing would show.
  dir.Chmod("OLD", 0640);
  dir.Chmod("NEW", 0666);
  EXPECT_EQ(CopyPermissions(dir.PathOf("old"), dir.PathOf("new")), 0);
  EXPECT_EQ(dir.Mode("NEW"), 0640u);
  EXPECT_EQ(CopyPermissions(dir.PathOf("MISSING"), dir.PathOf("NEW")), ENOENT);
  // The source is looked up first, so a missing target is reported by chmod itself.
  EXPECT_EQ(CopyPermissions(dir.PathOf("OLD"), dir.PathOf("MISSING")), ENOENT);
}

}  // namespace
}  // namespace pc

namespace pc {
namespace {

// A look-up that fails other than by absence is the call's error, for every
// call on names, and nothing is changed; only a name with nothing under it
// is "not there".
TEST(FileOperations, AFailedLookUpIsTheCallsErrorNotAbsence) {
  ScratchDir dir;
  dir.Write("f", "x");
  dir.Symlink("f", "link");
  // The fault plan compares paths exactly, without folding case, so these are spelled as on disk.
  const std::string f = dir.PathOf("f"), link = dir.PathOf("link");
  struct Case {
    const char* what;
    faults::LookUp kind;
    std::string at;  // the path whose look-up fails
    std::function<int()> call;
  };
  // The calls below write their results into these shared variables through reference captures;
  // only the error number of each call is checked.
  bool flag = false;
  EntryKind kind = EntryKind::kNothing;
  FileFacts facts;
  std::string text;
  File file;
  // The failing path is chosen so that the fault hits the intended look-up. SameFile and
  // SameFileAsAny first look up link, which passes because its path is not f, although it leads
  // there; the error then comes from the second name.
  const Case cases[] = {
      {"FileExists", faults::LookUp::kStat, f, [&] { return FileExists(f, flag); }},
      {"SameFile", faults::LookUp::kStat, f, [&] { return SameFile(link, f, flag); }},
      {"SameFileAsAny", faults::LookUp::kStat, f, [&] { return SameFileAsAny(link, {f}, flag); }},
      {"KindOf", faults::LookUp::kLstat, f, [&] { return KindOf(f, kind); }},
      {"FactsOf", faults::LookUp::kStat, f, [&] { return FactsOf(f, facts); }},
      {"LinkedFile", faults::LookUp::kLstat, link, [&] { return LinkedFile(link, text); }},
      {"DeleteFile", faults::LookUp::kLstat, f, [&] { return DeleteFile(f); }},
      {"RenameFile", faults::LookUp::kLstat, link, [&] { return RenameFile(dir.PathOf("link"), f); }},
      {"RemoveOwnFile", faults::LookUp::kLstat, f, [&] { return RemoveOwnFile(f); }},
      {"CopyPermissions", faults::LookUp::kStat, f, [&] { return CopyPermissions(f, link); }},
      {"Open", faults::LookUp::kStat, f, [&] { return file.Open(f, OpenMode::kRead); }},
      {"Create", faults::LookUp::kStat, f, [&] { return file.Create(f); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // An nth of 0 fails every matching look-up, so the result does not depend on how many a call
    // makes.
    faults::FailLookUp(c.kind, 0, EIO, c.at);
    const int code = c.call();
    // The fault ends before anything is checked, so that it cannot reach the next case; the code
    // is kept first for that reason.
    faults::FailLookUp(c.kind, 0, 0);
    EXPECT_EQ(code, EIO);
    // The Open and Create cases use the same File object, so it is closed after each call.
    file.Close();
    // Still "x" after the Create case too: the error came before the file was emptied.
    EXPECT_EQ(dir.Read("f"), "x");
    EXPECT_EQ(dir.ListFiles(), (Names{"f", "link"}));
    // Shows that the failed rename did not move the link over f.
    EXPECT_TRUE(std::filesystem::is_symlink(link));
  }
  // Nothing there, or a file where a folder would be: no error.
  EXPECT_EQ(FileExists(dir.PathOf("none"), flag), 0);
  EXPECT_FALSE(flag);
  // Here f is a file, so the system answers ENOTDIR rather than ENOENT; KindOf takes both as
  // nothing there.
  EXPECT_EQ(KindOf(dir.PathOf("f/below"), kind), 0);
  EXPECT_EQ(kind, EntryKind::kNothing);
  EXPECT_EQ(FactsOf(dir.PathOf("none/x"), facts), 0);
  EXPECT_FALSE(facts.exists);
}

}  // namespace
}  // namespace pc

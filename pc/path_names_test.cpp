#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cctype>
#include <chrono>
#include <filesystem>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "pc/file_faults.h"
#include "pc/files.h"
#include "pc/testing/scratch_dir.h"

namespace pc {
namespace {

using testing::ScratchDir;

// The answers of the look-ups that must not fail here.
std::string Resolved(std::string_view name) {
  std::string path;
  EXPECT_EQ(ResolveOnDisk(name, path), 0) << name;
  return path;
}
bool Exists(std::string_view name) {
  bool exists = false;
  EXPECT_EQ(FileExists(name, exists), 0) << name;
  return exists;
}

// Runs a test body with the current directory set to a folder, restoring it.
class InDirectory {
 public:
  explicit InDirectory(const std::string& dir) {
    char buffer[4096];
    if (getcwd(buffer, sizeof buffer) != nullptr) old_ = buffer;
    EXPECT_EQ(chdir(dir.c_str()), 0);
  }
  ~InDirectory() { (void)!chdir(old_.c_str()); }

 private:
  std::string old_ = "/";
};

TEST(FullPath, ExpandsAndNormalises) {
  ScratchDir dir;
  dir.MakeDir("WORK");
  InDirectory here(dir.PathOf("WORK"));
  const std::string cwd = dir.PathOf("WORK");
  const std::string parent = dir.path();
  struct Case {
    const char* name;
    std::string expected;
  } cases[] = {
      {"WORDS.LEX", cwd + "/WORDS.LEX"},
      {"", cwd},
      {".", cwd},
      {"./A/./B", cwd + "/A/B"},
      {"..", parent},
      {"../X.DIC", parent + "/X.DIC"},
      {"A\\B\\C.TXT", cwd + "/A/B/C.TXT"},
      {"A//B/", cwd + "/A/B"},
      {"/usr/../etc/passwd", "/etc/passwd"},
      {"\\TMP\\Q.LEX", "/TMP/Q.LEX"},
      {"/../../..", "/"},
      {"/", "/"},
      {"lower/Mixed.Txt", cwd + "/lower/Mixed.Txt"},  // case kept as given
  };
  for (const Case& c : cases) EXPECT_EQ(FullPath(c.name), c.expected) << c.name;
}

TEST(FullPath, FromTheRootDirectory) {
  InDirectory here("/");
  EXPECT_EQ(FullPath("WORDS.LEX"), "/WORDS.LEX");
  EXPECT_EQ(FullPath("..\\..\\ETC"), "/ETC");
  EXPECT_EQ(FullPath(""), "/");
}

TEST(ResolveOnDisk, MatchesComponentsWithoutRegardToCase) {
  ScratchDir dir;
  dir.MakeDir("Sub");
  dir.Write("Sub/words.lex", "x");
  dir.Write("Sub/README", "x");
  const std::string root = dir.path();
  struct Case {
    std::string name;
    std::string expected;
  } cases[] = {
      {root + "/SUB/WORDS.LEX", root + "/Sub/words.lex"},
      {root + "\\sub\\Words.Lex", root + "/Sub/words.lex"},
      {root + "/SUB/readme", root + "/Sub/README"},
      // The trailing dot means the name without it.
      {root + "/SUB/README.", root + "/Sub/README"},
      // Missing parts are kept as given, below the matched ones.
      {root + "/SUB/NEW.LEX", root + "/Sub/NEW.LEX"},
      {root + "/NONE/WORDS.LEX", root + "/NONE/WORDS.LEX"},
      {root + "/SUB/NEW.", root + "/Sub/NEW"},
      // Two dots are not the DOS "no extension" mark.
      {root + "/SUB/NEW..", root + "/Sub/NEW.."},
      {root + "/SUB/./../Sub/WORDS.LEX", root + "/Sub/words.lex"},
  };
  for (const Case& c : cases) EXPECT_EQ(Resolved(c.name), c.expected) << c.name;
}

TEST(ResolveOnDisk, PrefersExactMatchThenFirstInByteOrder) {
  ScratchDir dir;
  dir.Write("words", "1");
  dir.Write("Words", "2");
  dir.Write("WORDS", "3");
  dir.Write("wOrDs", "4");
  const std::string root = dir.path();
  EXPECT_EQ(Resolved(root + "/Words"), root + "/Words");
  EXPECT_EQ(Resolved(root + "/wOrDs"), root + "/wOrDs");
  // No exact match: "WORDS" < "Words" < "wOrDs" < "words" in byte order.
  EXPECT_EQ(Resolved(root + "/WoRdS"), root + "/WORDS");
  EXPECT_EQ(Resolved(root + "/WORDS."), root + "/WORDS");
}

// Name resolution as the rule says it, listing each directory afresh: an
// exact entry, else the first in byte order of those equal without regard to
// case, else the rest as given. `name` is relative to `root`, which exists.
std::string ReferenceResolve(const std::string& root, const std::string& name) {
  auto lower = [](std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
  };
  std::string path = root;
  bool resolving = true;
  std::stringstream parts(name);
  for (std::string part; std::getline(parts, part, '/');) {
    std::error_code error;
    if (resolving && !std::filesystem::exists(std::filesystem::symlink_status(path + "/" + part, error))) {
      std::vector<std::string> matches;
      for (const auto& entry : std::filesystem::directory_iterator(path, error)) {
        const std::string entry_name = entry.path().filename().string();
        if (lower(entry_name) == lower(part)) matches.push_back(entry_name);
      }
      if (matches.empty()) {
        resolving = false;
      } else {
        part = *std::min_element(matches.begin(), matches.end());
      }
    }
    path += "/" + part;
  }
  return path;
}

TEST(ResolveOnDisk, AgreesWithFreshListingsAsTheDirectoriesChange) {
  // Directories left alone for a few seconds have their answers remembered;
  // each change to them must be seen at once, also within the same clock tick.
  ScratchDir dir;
  for (const char* sub : {"Ab", "ab", "Cd"}) {
    dir.MakeDir(sub);
    for (const char* file : {"x1", "X1", "Word.Lex"}) dir.Write(std::string(sub) + "/" + file, "x");
  }
  dir.MakeDir("Cd/Ef");
  dir.Write("Cd/Ef/Gh", "x");
  const std::string root = dir.path();
  const std::vector<std::string> names = {
      "AB/X1", "aB/x1", "ab/x1", "Ab/WORD.LEX", "aB/word.lex", "AB/Missing", "CD/EF/GH", "cd/ef/gh",
      "cD/eF/gH", "CD/EF", "cd/NONE/gh", "AB", "aB", "NONE", "Cd/Ef/Gh", "ab/WORD.LEX"};
  auto check = [&](const char* stage) {
    for (int round = 0; round < 2; ++round) {
      for (const std::string& name : names)
        EXPECT_EQ(Resolved(root + "/" + name), ReferenceResolve(root, name)) << stage << ": " << name;
    }
  };
  std::this_thread::sleep_for(std::chrono::milliseconds(4200));
  check("settled");
  dir.MakeDir("AB");  // before "Ab" in byte order
  dir.Write("AB/X1", "x");
  check("a smaller match added");
  ASSERT_EQ(std::filesystem::remove(root + "/Ab/X1"), true);
  ASSERT_EQ(std::filesystem::remove(root + "/Ab/x1"), true);
  check("entries removed");
  std::filesystem::rename(root + "/Cd/Ef", root + "/Cd/EF");
  check("a directory renamed");
  std::filesystem::remove_all(root + "/Cd");
  dir.MakeDir("cd");
  dir.MakeDir("cd/ef");
  dir.Write("cd/ef/GH", "x");
  check("a directory made anew");
}

// Only ENOENT, and ENOTDIR below a file, mean that nothing is there: a
// component that cannot be looked up, or a folder that cannot be listed
// (where the name could stand in another case), is an error that names the
// folder. An exact name needs no listing.
TEST(ResolveOnDisk, AFailedLookUpOrListingIsAnError) {
  ScratchDir dir;
  dir.MakeDir("Sub");
  dir.Write("Sub/words.lex", "x");
  dir.Write("file", "x");
  const std::string sub = dir.PathOf("Sub");
  struct Case {
    faults::LookUp kind;
    std::string at;  // the path whose look-up fails
    std::string name;
    int code;  // 0: resolved as without the fault
    std::string text;
  };
  const Case cases[] = {
      {faults::LookUp::kList, sub, sub + "/WORDS.LEX", EACCES,
       sub + "/WORDS.LEX: cannot list the folder " + sub + ": Permission denied"},
      {faults::LookUp::kList, sub, sub + "/new.lex", EIO, sub + "/new.lex: cannot list the folder " + sub + ": Input/output error"},
      {faults::LookUp::kList, sub, sub + "/words.lex", 0, ""},
      {faults::LookUp::kStat, sub, sub + "/NEW.LEX", EIO, sub + "/NEW.LEX: cannot list the folder " + sub + ": Input/output error"},
      {faults::LookUp::kLstat, sub, sub + "/x/words.lex", EIO,
       sub + "/x/words.lex: cannot look up the folder " + sub + ": Input/output error"},
      // A name there as typed needs no look-up of its folders.
      {faults::LookUp::kLstat, sub, sub + "/words.lex", 0, ""},
      {faults::LookUp::kLstat, sub + "/words.lex", sub + "/words.lex", EIO, sub + "/words.lex: Input/output error"},
      {faults::LookUp::kList, dir.PathOf("file"), dir.PathOf("file/x/y"), 0, ""},
      {faults::LookUp::kList, dir.PathOf("gone"), dir.PathOf("gone/x"), 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string without = Resolved(c.name);
    faults::FailLookUp(c.kind, 0, c.code == 0 ? EIO : c.code, c.at);
    std::string path;
    const int code = ResolveOnDisk(c.name, path);
    faults::FailLookUp(c.kind, 0, 0);
    EXPECT_EQ(code, c.code);
    if (code == 0) {
      EXPECT_EQ(path, without);
      continue;
    }
    EXPECT_EQ(FailureText(c.name, code), c.text);
    // The same failure told for a name beside it (a temporary's), not for another.
    EXPECT_EQ(FailedFolder(dir.PathOf("Sub/other"), code).empty(), c.at != sub);
  }
}

// A removed current folder is no "/": relative names fail, with the
// current folder named; full names still resolve.
TEST(ResolveOnDisk, ACurrentFolderThatIsGoneIsAnError) {
  ScratchDir dir;
  dir.MakeDir("gone");
  InDirectory here(dir.PathOf("gone"));
  ASSERT_EQ(::rmdir(dir.PathOf("gone").c_str()), 0);
  std::string path;
  EXPECT_EQ(ResolveOnDisk("en.lex", path), ENOENT);
  EXPECT_EQ(FailureText("en.lex", ENOENT), "en.lex: cannot find the current folder: No such file or directory");
  EXPECT_EQ(FullPath("en.lex"), "en.lex");
  bool exists = true;
  EXPECT_EQ(FileExists("en.lex", exists), ENOENT);
  EXPECT_EQ(Resolved(dir.PathOf("x")), dir.PathOf("x"));
}

TEST(ResolveOnDisk, RelativeNamesResolveAgainstCurrentDirectory) {
  ScratchDir dir;
  dir.Write("qv_aux.dic", "x");
  InDirectory here(dir.path());
  EXPECT_EQ(Resolved("QV_AUX.DIC"), dir.path() + "/qv_aux.dic");
  EXPECT_TRUE(Exists("QV_AUX.DIC"));
  EXPECT_TRUE(Exists("Qv_Aux.Dic"));
  EXPECT_FALSE(Exists("QV_AUX"));
}

}  // namespace
}  // namespace pc

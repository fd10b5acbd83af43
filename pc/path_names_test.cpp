#include <gtest/gtest.h>
#include <unistd.h>

#include "pc/files.h"
#include "pc/testing/scratch_dir.h"

namespace pc {
namespace {

using testing::ScratchDir;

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
  for (const Case& c : cases) EXPECT_EQ(ResolveOnDisk(c.name), c.expected) << c.name;
}

TEST(ResolveOnDisk, PrefersExactMatchThenFirstInByteOrder) {
  ScratchDir dir;
  dir.Write("words", "1");
  dir.Write("Words", "2");
  dir.Write("WORDS", "3");
  dir.Write("wOrDs", "4");
  const std::string root = dir.path();
  EXPECT_EQ(ResolveOnDisk(root + "/Words"), root + "/Words");
  EXPECT_EQ(ResolveOnDisk(root + "/wOrDs"), root + "/wOrDs");
  // No exact match: "WORDS" < "Words" < "wOrDs" < "words" in byte order.
  EXPECT_EQ(ResolveOnDisk(root + "/WoRdS"), root + "/WORDS");
  EXPECT_EQ(ResolveOnDisk(root + "/WORDS."), root + "/WORDS");
}

TEST(ResolveOnDisk, RelativeNamesResolveAgainstCurrentDirectory) {
  ScratchDir dir;
  dir.Write("qv_aux.dic", "x");
  InDirectory here(dir.path());
  EXPECT_EQ(ResolveOnDisk("QV_AUX.DIC"), dir.path() + "/qv_aux.dic");
  EXPECT_TRUE(FileExists("QV_AUX.DIC"));
  EXPECT_TRUE(FileExists("Qv_Aux.Dic"));
  EXPECT_FALSE(FileExists("QV_AUX"));
}

}  // namespace
}  // namespace pc

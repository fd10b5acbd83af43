/*
 * Checks the names made beside a dictionary and then a whole replacement on real files in a
 * scratch folder. The second test runs two replacements in a row, the second starting from the
 * files the first one left, so the order of its steps matters.
 */
#include "dictionary_tool/dictionary_replacement.h"

#include <gtest/gtest.h>

#include "pc/testing/scratch_dir.h"

namespace dictionary_tool {
namespace {

TEST(DictionaryReplacementTest, NamesBesideTheDictionaryInTheCaseOfItsExtension) {
  EXPECT_EQ(BackupNameOf("/d/QV_MAIN.LEX"), "/d/QV_MAIN.BAK");
  EXPECT_EQ(BackupNameOf("/d/en.lex"), "/d/en.bak");
  EXPECT_EQ(TemporaryNameOf("/d/en.lex"), "/d/en.$$$");
  // The dot belongs to the folder, so nothing is cut off and the small letters of "mydict" decide
  // the case.
  EXPECT_EQ(BackupNameOf("/d.x/mydict"), "/d.x/mydict.bak");
  EXPECT_EQ(BackupNameOf("/d/MAIN"), "/d/MAIN.BAK");
}

TEST(DictionaryReplacementTest, TheOldOneBecomesTheBackupAndAFailureStopsTheRenames) {
  pc::testing::ScratchDir dir;
  dir.Write("en.lex", "old");
  dir.Write("en.bak", "older");
  dir.Write("en.$$$", "new");
  dir.Chmod("en.lex", 0640);
  EXPECT_EQ(ReplaceDictionary(dir.PathOf("en.$$$"), dir.PathOf("en.lex"), dir.PathOf("en.bak"), true), "");
  EXPECT_EQ(dir.Read("en.lex"), "new");
  EXPECT_EQ(dir.Read("en.bak"), "old");
  // The mode set on the old file has passed to the new one.
  EXPECT_EQ(dir.Mode("en.lex"), 0640u);
  EXPECT_FALSE(dir.Exists("en.$$$"));

  // A backup that cannot be deleted: nothing is renamed, and the message
  // says where both stand.
  dir.Write("en.$$$", "newer");
  // A read-only backup is enough to make the deletion fail, which comes before both renames.
  dir.Chmod("en.bak", 0444);
  const std::string problem = ReplaceDictionary(dir.PathOf("en.$$$"), dir.PathOf("en.lex"), dir.PathOf("en.bak"), true);
  EXPECT_NE(problem.find("cannot delete the old backup"), std::string::npos) << problem;
  EXPECT_NE(problem.find("the old dictionary is " + dir.PathOf("en.lex")), std::string::npos) << problem;
  EXPECT_EQ(dir.Read("en.lex"), "new");
  EXPECT_EQ(dir.Read("en.$$$"), "newer");
}

}  // namespace
}  // namespace dictionary_tool

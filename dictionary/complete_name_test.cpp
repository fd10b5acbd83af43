/*
 * Checks CompleteName on fixed paths and on a relative one, whose expected value is worked out
 * from the current folder at run time.
 */
#include "dictionary/complete_name.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace dictionary {
namespace {

// Changes a to z alone, as CompleteName does, so that other bytes in the current folder's path
// still compare equal.
std::string Upper(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

TEST(CompleteNameTest, FullPathInCapitalsWithAStopWhenThereIsNoExtension) {
  const std::string here = Upper(std::filesystem::current_path().string());
  struct Case {
    std::string name;
    std::string completed;
  };
  // Folder steps are resolved as well: /a/b/../c/./mydict loses b and the lone stop, and the stop
  // at its end is the added one.
  const std::vector<Case> cases = {
      {"/tmp/qv_main.lex", "/TMP/QV_MAIN.LEX"},
      {"/tmp/words", "/TMP/WORDS."},
      {"/tmp/words.", "/TMP/WORDS."},
      {"/a/b/../c/./mydict", "/A/C/MYDICT."},
      {"\\x\\y.dic", "/X/Y.DIC"},
      // A folder's stop is no extension of the file in it.
      {"/x/old.lex/mydict", "/X/OLD.LEX/MYDICT."},
      {"/x/old.lex/my.dic", "/X/OLD.LEX/MY.DIC"},
      // Only a-z change: other bytes stay as they are.
      {"/tmp/\x84rger-1.lex", "/TMP/\x84RGER-1.LEX"},
      {"qv_aux.dic", here + "/QV_AUX.DIC"},
  };
  for (const Case& c : cases) EXPECT_EQ(CompleteName(c.name), c.completed) << c.name;
}

TEST(CompleteNameTest, LongNamesAreKeptWhole) {
  // The folder alone has 142 characters and the whole name 152, so a name cut at 79 would lose its
  // file part.
  const std::string folder = "/" + std::string(70, 'd') + "/" + std::string(70, 'e');
  const std::string completed = CompleteName(folder + "/words.lex");
  EXPECT_EQ(completed, Upper(folder) + "/WORDS.LEX");
  EXPECT_GT(completed.size(), 79u);
}

}  // namespace
}  // namespace dictionary

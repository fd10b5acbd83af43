/*
 * Checks how languages are told from tags and file names, how dictionaries are found in a search
 * path, and where the personal list goes by default. The language tests compare addresses, so they
 * also need each language to be one lasting object. The search tests build real folders in a
 * scratch directory and compare whole paths; an empty result there means that nothing was found,
 * while a failure comes back as an error number.
 */
#include "spelling/language_tags.h"

#include <gtest/gtest.h>

#include <cerrno>

#include <string>
#include <vector>

#include "pc/file_faults.h"
#include "pc/testing/scratch_dir.h"
#include "spelling/dictionary_search.h"
#include "spelling/personal_list.h"

namespace dictionary_tool {
namespace {

TEST(LanguageTagsTest, NamesAndTagsInAnyCaseWithEitherSeparator) {
  struct Case {
    const char* tag;
    const suggest::Language* language;
  };
  // de_LU and en_NZ are not in the table and pass by their first part. nbx and norsk_x guard the
  // other side: a known beginning alone is not enough.
  const std::vector<Case> cases = {
      {"no", &suggest::Norwegian()},  {"NB", &suggest::Norwegian()},     {"nn", &suggest::Norwegian()},
      {"nb_NO", &suggest::Norwegian()}, {"nb-no", &suggest::Norwegian()}, {"Norsk", &suggest::Norwegian()},
      {"bokm\xC3\xA5l", &suggest::Norwegian()}, {"nb_NO.UTF-8", &suggest::Norwegian()},
      {"da", &suggest::Danish()},     {"da_DK", &suggest::Danish()},     {"de", &suggest::German()},
      {"de_DE", &suggest::German()},  {"DE-CH", &suggest::German()},     {"de_LU", &suggest::German()},
      {"deutsch", &suggest::German()}, {"en", &suggest::English()},      {"en_US", &suggest::English()},
      {"en-GB", &suggest::English()}, {"en_NZ", &suggest::English()},    {"fr", nullptr},
      {"nbx", nullptr},               {"", nullptr},                     {"norsk_x", nullptr},
  };
  for (const Case& c : cases) EXPECT_EQ(LanguageOfTag(c.tag), c.language) << c.tag;
}

TEST(LanguageTagsTest, ADictionaryIsToldByItsFileNameElseByItsLetters) {
  EXPECT_EQ(LanguageOfFileName("/usr/share/qvdict/nb_NO.lex"), &suggest::Norwegian());
  EXPECT_EQ(LanguageOfFileName("NORSK.LEX"), &suggest::Norwegian());
  EXPECT_EQ(LanguageOfFileName("de_DE"), &suggest::German());
  EXPECT_EQ(LanguageOfFileName("QV_MAIN.LEX"), nullptr);
  EXPECT_EQ(LanguageOfFileName("/d/no/QV_MAIN.LEX"), nullptr);  // the folder says nothing
  // Counts the calls, since the guess must be asked for only when neither the name given nor the
  // file name settles the language.
  int guessed = 0;
  const auto by_letters = [&]() -> const suggest::Language& {
    ++guessed;
    return suggest::German();
  };
  struct Case {
    const char* named;
    const char* path;
    const suggest::Language* told;  // nullptr: refused
  };
  for (const Case& c : {Case{"", "QV_MAIN.LEX", &suggest::German()}, Case{"", "nb_NO.lex", &suggest::Norwegian()},
                        Case{"en", "nb_NO.lex", &suggest::English()},  // named first
                        Case{"klingon", "nb_NO.lex", nullptr}}) {
    std::optional<dictionary::EngineError> error;
    EXPECT_EQ(LanguageOfDictionary(c.named, c.path, by_letters, error), c.told) << c.named << " " << c.path;
    EXPECT_EQ(error.has_value(), c.told == nullptr) << c.named;
    if (error) {
      EXPECT_EQ(error->kind, dictionary::EngineError::Kind::kUnknownLanguage);
      EXPECT_EQ(error->file, c.named);
    }
  }
  // Only the first case, QV_MAIN.LEX with no name given, comes down to the letters; the refused
  // klingon must not ask for them either.
  EXPECT_EQ(guessed, 1);
  // The table's order is part of what is promised, and the country part comes back in capitals
  // although the table holds it in small letters.
  EXPECT_EQ(TagsOf(suggest::German()).front(), "de");
  EXPECT_EQ(TagsOf(suggest::German())[1], "de_DE");
}

TEST(DictionarySearchTest, FoldersFromThePathElseTheDataHome) {
  EXPECT_EQ(DictionaryFolders("/a:/b", "/data", "/home/u"), "/a:/b");
  EXPECT_EQ(DictionaryFolders("", "/data", "/home/u"), "/data/qvdict");
  // A data folder that is not an absolute path is passed over as if it were not set, and the one
  // under the home folder is used.
  EXPECT_EQ(DictionaryFolders("", "relative", "/home/u"), "/home/u/.local/share/qvdict");
  EXPECT_EQ(DictionaryFolders("", "", ""), "");
}

// What FindDictionary finds (a search that fails fails the test).
std::string Found(const std::string& given, const std::string& search_path) {
  // Starts empty for each search, so a result left by an earlier one cannot pass for a find.
  std::string found;
  EXPECT_EQ(FindDictionary(given, search_path, found), 0) << given;
  return found;
}

TEST(DictionarySearchTest, FindsDictionariesByNameAndTheDefaultPersonalList) {
  pc::testing::ScratchDir dir;
  dir.MakeDir("a");
  dir.MakeDir("b");
  dir.Write("b/Norsk.lex", "x");
  dir.Write("b/plain", "x");
  // A folder that does not exist and an empty entry between two colons stand before the folder
  // with the files: neither may stop the search or count as an error.
  const std::string path = dir.PathOf("missing") + ":" + dir.PathOf("a") + "::" + dir.PathOf("b");
  // Both the name and the extension match in any case, and the path returned has the file's own
  // spelling.
  EXPECT_EQ(Found("NORSK", path), dir.PathOf("b/Norsk.lex"));
  EXPECT_EQ(Found("norsk.LEX", path), dir.PathOf("b/Norsk.lex"));
  // A path to a file is taken as it stands, even without the extension.
  EXPECT_EQ(Found(dir.PathOf("b/plain"), path), dir.PathOf("b/plain"));
  EXPECT_EQ(Found("plain", path), "");  // only NAME.LEX is searched for
  EXPECT_EQ(Found("english", path), "");
  EXPECT_EQ(Found("a/Norsk", dir.path()), "");
  // A folder of the path that cannot be listed could hold the name in another
  // case: the search ends there with the error.
  pc::faults::FailLookUp(pc::faults::LookUp::kList, 0, EACCES, dir.PathOf("a"));
  // Folder a stands before b in the path, so the search must end with the error although b holds a
  // match.
  std::string failed;
  EXPECT_EQ(dictionary_tool::FindDictionary("NORSK", path, failed), EACCES);
  // Set back to no error before the checks that follow.
  pc::faults::FailLookUp(pc::faults::LookUp::kList, 0, 0);
  // After a failure the string names what was being looked for in that folder, not a dictionary
  // that was found.
  EXPECT_EQ(failed, dir.PathOf("a") + "/NORSK.LEX");

  EXPECT_EQ(DefaultPersonalList("/d/QV_MAIN.LEX", "/cfg", "/home/u"), "/cfg/qvdict/qv_main.words");
  EXPECT_EQ(DefaultPersonalList("norsk", "", "/home/u"), "/home/u/.config/qvdict/norsk.words");
  // A relative configuration folder is passed over, like the relative data folder above.
  EXPECT_EQ(DefaultPersonalList("n.lex", "relative", "/home/u"), "/home/u/.config/qvdict/n.words");
  EXPECT_EQ(DefaultPersonalList("n.lex", "", ""), "");
}

TEST(DictionarySearchTest, ANameOfTheLanguageFindsADictionaryNamedByAnother) {
  pc::testing::ScratchDir dir;
  dir.MakeDir("a");
  dir.MakeDir("b");
  dir.Write("b/nb_NO.lex", "x");
  dir.Write("a/Deutsch.LEX", "x");
  const std::string path = dir.PathOf("a") + ":" + dir.PathOf("b");
  EXPECT_EQ(Found("nb_NO", path), dir.PathOf("b/nb_NO.lex"));
  // No file is called norsk.lex: the other tags of the same language are tried, and nb_NO is one
  // of them.
  EXPECT_EQ(Found("norsk", path), dir.PathOf("b/nb_NO.lex"));
  EXPECT_EQ(Found("no", path), dir.PathOf("b/nb_NO.lex"));
  EXPECT_EQ(Found("de-DE", path), dir.PathOf("a/Deutsch.LEX"));
  EXPECT_EQ(Found("da", path), "");
  EXPECT_EQ(Found("en", path), "");
  // A language's dictionary is only ever one of the folders': a file that
  // stands under the name itself is not taken for it.
  const auto of_language = [&](const std::string& language) {
    std::string found;
    EXPECT_EQ(FindDictionaryOfLanguage(language, path, found), 0) << language;
    return found;
  };
  EXPECT_EQ(of_language("nb"), dir.PathOf("b/nb_NO.lex"));
  // Neither de_AT nor de is a file here; German is what leads from the tag to Deutsch.LEX.
  EXPECT_EQ(of_language("de_AT"), dir.PathOf("a/Deutsch.LEX"));
  EXPECT_EQ(of_language(dir.PathOf("b/nb_NO.lex")), "");
  EXPECT_EQ(of_language("da"), "");
}

}  // namespace
}  // namespace dictionary_tool

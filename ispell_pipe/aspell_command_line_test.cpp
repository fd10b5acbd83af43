/*
 * Checks the aspell command line against a table of argument lists, each with the options it must
 * give or the mark that it must be refused. A second test covers what the table cannot show: the
 * wording of a refusal, the program's name and the locale's language.
 */
#include "ispell_pipe/aspell_command_line.h"

#include <gtest/gtest.h>

namespace dictionary_tool {
namespace {

using dictionary_change::Encoding;
using Mode = IspellOptions::Mode;

TEST(AspellCommandLineTest, TakesAspellsOptionsAndRefusesTheRest) {
  // The fields after the mode default to what an untouched IspellOptions holds, so a row names
  // only what its arguments change, and the comparisons also catch an option that sets a field it
  // should leave alone.
  struct Case {
    std::vector<std::string> arguments;
    std::optional<Mode> mode;  // none: refused
    std::string language = {};
    OffsetUnit offsets = OffsetUnit::kCharacters;
    std::string dictionary = {};
    std::string personal = {};
    std::optional<Encoding> encoding = std::nullopt;
  };
  // The rows cover a value attached, after "=", and as the next argument. "--lang norsk -lnb"
  // expects the later language to win, and "--byte-offsets --dont-byte-offsets" expects the second
  // to undo the first.
  const Case cases[] = {
      // Kakoune's spell checker, its check, its replace and its add.
      {{"--byte-offsets", "-a", "-l", "nb"}, Mode::kPipe, "nb", OffsetUnit::kBytes},
      {{"-a", "-l", "en_US"}, Mode::kPipe, "en_US"},
      {{"-a"}, Mode::kPipe},
      {{"pipe", "--lang=de-DE"}, Mode::kPipe, "de-DE"},
      {{"-a", "--lang", "norsk", "-lnb"}, Mode::kPipe, "nb"},
      {{"--byte-offsets", "--dont-byte-offsets", "-a"}, Mode::kPipe},
      {{"list", "-l", "nb"}, Mode::kList, "nb"},
      {{"-a", "-d", "/d/NB.LEX", "-p", "/p.words"}, Mode::kPipe, "", OffsetUnit::kCharacters, "/d/NB.LEX", "/p.words"},
      {{"-a", "--master=NB", "--personal=/p.words"}, Mode::kPipe, "", OffsetUnit::kCharacters, "NB", "/p.words"},
      {{"-a", "-dNB", "-p/p.words"}, Mode::kPipe, "", OffsetUnit::kCharacters, "NB", "/p.words"},
      {{"-a", "--encoding=utf-8"}, Mode::kPipe, "", OffsetUnit::kCharacters, "", "", Encoding::kUtf8},
      {{"-a", "--encoding", "iso-8859-1"}, Mode::kPipe, "", OffsetUnit::kCharacters, "", "", Encoding::kLatin1},
      {{"-v"}, Mode::kVersion},
      {{"--version"}, Mode::kVersion},
      {{"--help"}, Mode::kHelp},
      // ispell's -l (the list) is aspell's language: it needs one.
      {{"-a", "-l"}, std::nullopt},
      {{"-a", "--lang="}, std::nullopt},
      {{"-a", "-l", "../nb"}, std::nullopt},
      {{"-a", "-l", "nb.lex"}, std::nullopt},
      {{"-a", "-l", "-x"}, std::nullopt},
      {{"-a", "--encoding=koi8-r"}, std::nullopt},
      {{"-a", "--sug-mode=fast"}, std::nullopt},
      {{"-a", "--language=nb"}, std::nullopt},
      {{"-a", "-t"}, std::nullopt},
      {{"-a", "word"}, std::nullopt},
      {{"-a", "list"}, std::nullopt},
      {{"-l", "nb"}, std::nullopt},  // neither -a, list nor -v
      {{}, std::nullopt},
  };
  for (const Case& c : cases) {
    std::string error;
    const std::optional<IspellOptions> o = ParseAspellCommandLine(c.arguments, error);
    const std::string shown = ::testing::PrintToString(c.arguments);
    // An ASSERT, because the checks below read *c.mode and *o, which must both hold a value. It
    // ends the whole test at the first row that differs, so later rows are not run then.
    ASSERT_EQ(o.has_value(), c.mode.has_value()) << shown << " " << error;
    if (!o) {
      // For a refused row only the presence of a message is checked; its other fields are not
      // compared.
      EXPECT_FALSE(error.empty()) << shown;
      continue;
    }
    EXPECT_EQ(o->mode, *c.mode) << shown;
    EXPECT_EQ(o->language, c.language) << shown;
    EXPECT_EQ(o->offsets, c.offsets) << shown;
    EXPECT_EQ(o->dictionary, c.dictionary) << shown;
    EXPECT_EQ(o->personal, c.personal) << shown;
    EXPECT_EQ(o->encoding, c.encoding) << shown;
  }
}

TEST(AspellCommandLineTest, NamesRefusedOptionsAndTellsTheNameAndTheLocale) {
  std::string error;
  EXPECT_FALSE(ParseAspellCommandLine({"-a", "--sug-mode=fast"}, error));
  // The message must hold the argument as it was given, value included, so that the user can see
  // which one was refused.
  EXPECT_NE(error.find("--sug-mode=fast"), std::string::npos) << error;

  for (const char* aspell : {"aspell", "/home/u/.local/lib/qvdict/aspell-shim/aspell", "./aspell"})
    EXPECT_TRUE(CalledAsAspell(aspell)) << aspell;
  // These catch a comparison that is too loose: a folder named aspell, a name that only starts
  // with it, and an empty name.
  for (const char* other : {"qvdict", "/usr/bin/qvdict", "/opt/aspell/qvdict", "aspell2", ""})
    EXPECT_FALSE(CalledAsAspell(other)) << other;

  // "C.UTF-8" expects nothing, which holds only if the encoding is cut off before the name is
  // compared with "C".
  const std::pair<const char*, const char*> locales[] = {
      {"nb_NO.UTF-8", "nb_NO"}, {"de_DE@euro", "de_DE"}, {"en", "en"}, {"C.UTF-8", ""}, {"POSIX", ""}, {"", ""}};
  for (const auto& [locale, language] : locales) EXPECT_EQ(LanguageOfLocale(locale), language) << locale;
}

}  // namespace
}  // namespace dictionary_tool

/*
 * Runs the ispell command line over a table of argument lists and compares each outcome with the
 * options expected, or with a refusal. It ends by checking which first arguments count as
 * ispell's.
 */
#include "ispell_pipe/ispell_command_line.h"

#include <gtest/gtest.h>

namespace dictionary_tool {
namespace {

using dictionary_change::Encoding;
using Mode = IspellOptions::Mode;

TEST(IspellCommandLineTest, TakesIspellsFlags) {
  struct Case {
    std::vector<std::string> arguments;
    std::optional<Mode> mode;  // none: refused
    std::string dictionary = {};
    std::string personal = {};
    std::optional<Encoding> encoding = std::nullopt;
  };
  // The long row of flags expects default options: had "-W", "-T" or "-w" left its value behind,
  // that value would be refused as an unknown option. "-a -l" expects the list, as the two flags
  // are not in conflict here.
  const Case cases[] = {
      {{"-vv"}, Mode::kVersion},
      {{"-v"}, Mode::kVersion},
      {{"-a", "-d", "NB", "-p", "/p.words"}, Mode::kPipe, "NB", "/p.words"},
      {{"-a", "-dNB", "-p/p.words"}, Mode::kPipe, "NB", "/p.words"},
      {{"-l", "-d", "x.lex"}, Mode::kList, "x.lex"},
      {{"-a", "-l"}, Mode::kList},
      // What editors add that changes nothing here.
      {{"-a", "-m", "-B", "-C", "-S", "-W", "3", "-T", "latin1", "-w", "\xE5", "-t", "-n"}, Mode::kPipe},
      {{"-a", "-W3", "-Tutf8"}, Mode::kPipe},
      {{"-a", "-i", "utf-8"}, Mode::kPipe, "", "", Encoding::kUtf8},
      {{"-a", "--encoding=ISO-8859-1"}, Mode::kPipe, "", "", Encoding::kLatin1},
      {{"-a", "--encoding", "cp865"}, Mode::kPipe, "", "", Encoding::kCodePage865},
      {{"-a", "-i", "koi8-r"}, std::nullopt},
      {{"-a", "-d"}, std::nullopt},
      {{"-a", "-Q"}, std::nullopt},
      {{"-a", "-mx"}, std::nullopt},
      {{"-a", "word"}, std::nullopt},
      {{"-d", "NB"}, std::nullopt},  // neither -a, -l nor -v
  };
  for (const Case& c : cases) {
    std::string error;
    const std::optional<IspellOptions> o = ParseIspellCommandLine(c.arguments, error);
    const std::string shown = ::testing::PrintToString(c.arguments);
    // Must stop the test on a difference, since *c.mode and *o are read further down.
    ASSERT_EQ(o.has_value(), c.mode.has_value()) << shown << " " << error;
    if (!o) {
      EXPECT_FALSE(error.empty()) << shown;
      continue;
    }
    EXPECT_EQ(o->mode, *c.mode) << shown;
    EXPECT_EQ(o->dictionary, c.dictionary) << shown;
    EXPECT_EQ(o->personal, c.personal) << shown;
    EXPECT_EQ(o->encoding, c.encoding) << shown;
  }
  // "--version" belongs to qvdict itself, while "-v" in the table is ispell's.
  EXPECT_TRUE(IsIspellCommandLine({"-a"}));
  for (const char* not_ispell : {"check", "--help", "-h", "--version"})
    EXPECT_FALSE(IsIspellCommandLine({not_ispell})) << not_ispell;
}

}  // namespace
}  // namespace dictionary_tool

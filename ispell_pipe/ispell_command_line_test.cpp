#include "ispell_pipe/ispell_command_line.h"

#include <gtest/gtest.h>

#include <cerrno>

#include "pc/file_faults.h"
#include "pc/testing/scratch_dir.h"
#include "spelling/personal_list.h"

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
  EXPECT_TRUE(IsIspellCommandLine({"-a"}));
  for (const char* not_ispell : {"check", "--help", "-h", "--version"})
    EXPECT_FALSE(IsIspellCommandLine({not_ispell})) << not_ispell;
}

TEST(IspellCommandLineTest, FindsDictionariesAndTheDefaultPersonalList) {
  pc::testing::ScratchDir dir;
  dir.MakeDir("a");
  dir.MakeDir("b");
  dir.Write("b/Norsk.lex", "x");
  dir.Write("b/plain", "x");
  const std::string path = dir.PathOf("missing") + ":" + dir.PathOf("a") + "::" + dir.PathOf("b");
  const auto FindDictionary = [](const std::string& given, const std::string& search_path) {
    std::string found;
    EXPECT_EQ(dictionary_tool::FindDictionary(given, search_path, found), 0) << given;
    return found;
  };
  EXPECT_EQ(FindDictionary("NORSK", path), dir.PathOf("b/Norsk.lex"));
  EXPECT_EQ(FindDictionary("norsk.LEX", path), dir.PathOf("b/Norsk.lex"));
  EXPECT_EQ(FindDictionary(dir.PathOf("b/plain"), path), dir.PathOf("b/plain"));
  EXPECT_EQ(FindDictionary("plain", path), "");  // only NAME.LEX is searched for
  EXPECT_EQ(FindDictionary("english", path), "");
  EXPECT_EQ(FindDictionary("a/Norsk", dir.path()), "");
  // A folder of the path that cannot be listed could hold the name in another
  // case: the search ends there with the error.
  pc::faults::FailLookUp(pc::faults::LookUp::kList, 0, EACCES, dir.PathOf("a"));
  std::string failed;
  EXPECT_EQ(dictionary_tool::FindDictionary("NORSK", path, failed), EACCES);
  pc::faults::FailLookUp(pc::faults::LookUp::kList, 0, 0);
  EXPECT_EQ(failed, dir.PathOf("a") + "/NORSK.LEX");

  EXPECT_EQ(DefaultPersonalList("/d/QV_MAIN.LEX", "/cfg", "/home/u"), "/cfg/qvdict/qv_main.words");
  EXPECT_EQ(DefaultPersonalList("norsk", "", "/home/u"), "/home/u/.config/qvdict/norsk.words");
  EXPECT_EQ(DefaultPersonalList("n.lex", "relative", "/home/u"), "/home/u/.config/qvdict/n.words");
  EXPECT_EQ(DefaultPersonalList("n.lex", "", ""), "");
}

}  // namespace
}  // namespace dictionary_tool

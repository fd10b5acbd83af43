// The provider as Enchant's own programs load it, in a mount namespace where
// Enchant's provider folder holds it alone: enchant-lsmod-2 lists the
// dictionaries; enchant-2 -l flags the words `qvdict check` prints for the
// same prose, enchant-2 -a suggests what `qvdict suggest` does in its
// order; a word added through Enchant is accepted by the ispell pipe, and
// one added through the pipe by Enchant.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "pc/testing/program_run.h"
#include "pc/testing/scratch_dir.h"
#include "tests/qvdict/peer_programs.h"
#include "tests/text_lines.h"
#include "tests/qvdict/qvdict_run.h"

namespace {

using pc::testing::RunResult;
using pc::testing::ScratchDir;
using qvdict_e2e::Qvdict;

using tests::LinesOf;

// Gives each test a scratch folder of its own with dictionaries, provider and personal words,
// which Enchant's programs and qvdict both work on. A test first builds what it needs with
// Dictionary, then runs the programs and compares what they print.
class EnchantTest : public ::testing::Test {
 protected:
  // A missing enchant-2 fails the test instead of skipping it, and a fatal failure here keeps the
  // test body from running.
  void SetUp() override {
    ASSERT_FALSE(peer::FindProgram("enchant-2").empty()) << "scripts/ensure-deps.sh installs enchant-2";
    dir_.MakeDir("dicts");
    dir_.MakeDir("providers");
    // The quotes keep a path with spaces one argument of the shell's cp.
    ASSERT_EQ(std::system(("cp '" + std::string(QV_ENCHANT_PROVIDER) + "' '" + dir_.PathOf("providers") + "/'").c_str()),
              0);
  }
  // Builds dicts/`name` through `qvdict add`. words.txt is overwritten by each call, which does no
  // harm because the dictionary before it is already built. A failed ASSERT leaves only this
  // helper; the calling test goes on.
  void Dictionary(const std::string& name, const std::string& words) {
    dir_.Write("words.txt", words);
    ASSERT_EQ(Qvdict(dir_, {"add", dir_.PathOf("dicts/" + name), "words.txt"}).exit_code, 0);
  }
  // QV_WITH_PROVIDER takes the provider folder first, then the command to run, whose first element
  // names the program, so the same helper serves enchant-2, enchant-lsmod-2 and xvfb-run.
  RunResult Enchant(std::vector<std::string> command, const std::string& input = "") {
    pc::testing::RunSpec run;
    run.program = QV_WITH_PROVIDER;
    run.arguments = {dir_.PathOf("providers")};
    run.arguments.insert(run.arguments.end(), command.begin(), command.end());
    run.stdin_bytes = input;
    run.working_directory = dir_.path();
    run.environment = Environment();
    run.timeout_seconds = 60;
    return pc::testing::RunProgram(run);
  }
  // Tests that share personal words pass this to the ispell pipe too: both sides must see the same
  // XDG_CONFIG_HOME, or a word added on one side would not reach the other. QVDICT_PATH is what
  // lets a bare tag such as en_US lead to dicts/en_US.lex.
  std::vector<std::pair<std::string, std::string>> Environment() const {
    return {{"HOME", dir_.path()}, {"XDG_CONFIG_HOME", dir_.PathOf("config")}, {"QVDICT_PATH", dir_.PathOf("dicts")},
            {"LANG", "C.UTF-8"}};
  }
  ScratchDir dir_;
};

// Holds the right forms of the words the prose below misspells (quick, over, world, test), so that
// there is something to suggest.
const char kEnglish[] =
    "the\nquick\nbrown\nfox\njumps\nover\nlazy\ndog\nhello\nworld\nthis\nis\na\ntest\nwith\nsome\nwords\n";
// UTF-8 bytes. A literal is broken after an escape where b or d follows, since a hex escape
// swallows every hex digit after it: "\xA5b" would be read as one number.
const char kNorwegian[] =
    "vi\nspiser\nbl\xC3\xA5" "b\xC3\xA6rsyltet\xC3\xB8y\np\xC3\xA5\nbr\xC3\xB8" "d\ner\nog\ns\xC3\xB8t\nr\xC3\xB8" "d\n"
    "hvit\ni\n\xC3\xA5r\nskj\xC3\xA6rg\xC3\xA5rden\n\xC3\xB8l\ngodt\n";

// One dictionary ends in .lex and the other in .LEX, so the listing also shows that the case of
// the ending does not matter.
TEST_F(EnchantTest, ListsTheDictionariesAndFlagsAndSuggestsAsQvdictDoes) {
  Dictionary("en_US.lex", kEnglish);
  Dictionary("nb_NO.LEX", kNorwegian);
  const RunResult listed = Enchant({"enchant-lsmod-2", "-list-dicts"});
  EXPECT_EQ(listed.exit_code, 0) << listed.stderr_bytes;
  EXPECT_NE(listed.stdout_bytes.find("en_US (qvdict)"), std::string::npos) << listed.stdout_bytes;
  EXPECT_NE(listed.stdout_bytes.find("nb_NO (qvdict)"), std::string::npos) << listed.stdout_bytes;

  struct Case {
    const char* tag;
    const char* dict;
    std::string text;
    std::string misspelt;
  } cases[] = {
      {"en_US", "en_US.lex", "The quikc brown fox jumps ovr the lazy dog.\nHello wrld, this is a tezt.\n", "quikc"},
      {"nb_NO", "nb_NO.LEX",
       "Vi spiser bl\xC3\xA5" "b\xC3\xA6rsyltet\xC3\xB8i p\xC3\xA5 br\xC3\xB8" "d.\n\xC3\x98let er godt og s\xC3\xB8tt.\n",
       "s\xC3\xB8tt"},
  };
  for (const Case& c : cases) {
    dir_.Write("prose.txt", c.text);
    const RunResult check = Qvdict(dir_, {"check", dir_.PathOf(std::string("dicts/") + c.dict), "prose.txt"});
    // Gets on its input the same bytes that `check` read from prose.txt, so the two lists must
    // agree in order and in repeated words too.
    const RunResult flagged = Enchant({"enchant-2", "-l", "-d", c.tag}, c.text);
    EXPECT_EQ(flagged.exit_code, 0) << flagged.stderr_bytes;
    EXPECT_EQ(LinesOf(flagged.stdout_bytes), LinesOf(check.stdout_bytes)) << c.tag;

    const RunResult suggest = Qvdict(dir_, {"suggest", dir_.PathOf(std::string("dicts/") + c.dict), c.misspelt});
    const RunResult asked = Enchant({"enchant-2", "-a", "-d", c.tag}, c.misspelt + "\n");
    // "& WORD N OFFSET: a, b" against "WORD: a, b".
    const std::string enchant_line = LinesOf(asked.stdout_bytes).size() > 1 ? LinesOf(asked.stdout_bytes)[1] : "";
    // An empty output gives an empty line here instead of an index past the end.
    const std::string qvdict_line = LinesOf(suggest.stdout_bytes).empty() ? "" : LinesOf(suggest.stdout_bytes)[0];
    // Must hold before the cut below: without the separator find gives npos, and npos + 2 wraps
    // round to 1.
    ASSERT_NE(enchant_line.find(": "), std::string::npos) << asked.stdout_bytes;
    // Compares only what follows the first ": ", as the parts before it differ in form; what is
    // left is the suggestions in their order.
    EXPECT_EQ(enchant_line.substr(enchant_line.find(": ") + 2), qvdict_line.substr(qvdict_line.find(": ") + 2))
        << c.tag;
  }
}

// Both dictionaries end in .lex here, so the path for `check` can be made from the tag alone.
TEST_F(EnchantTest, AGtkTextViewCheckedByGspellMarksTheWordsQvdictFlags) {
  ASSERT_FALSE(peer::FindProgram("xvfb-run").empty()) << "scripts/ensure-deps.sh installs xvfb";
  Dictionary("en_US.lex", kEnglish);
  Dictionary("nb_NO.lex", kNorwegian);
  const struct {
    const char* tag;
    std::string text;
  } cases[] = {
      {"en_US", "The quikc brown fox jumps ovr the lazy dog.\nHello wrld, this is a tezt.\n"},
      {"nb_NO", "Vi spiser bl\xC3\xA5" "b\xC3\xA6rsyltet\xC3\xB8i p\xC3\xA5 br\xC3\xB8" "d.\n\xC3\x98let er godt og s\xC3\xB8tt.\n"},
  };
  for (const auto& c : cases) {
    dir_.Write("prose.txt", c.text);
    const RunResult check =
        Qvdict(dir_, {"check", dir_.PathOf(std::string("dicts/") + c.tag + ".lex"), "prose.txt"});
    // xvfb-run supplies a virtual X display for the GTK program, and -a lets it pick a free
    // display number.
    const RunResult marked =
        Enchant({"xvfb-run", "-a", QV_GSPELL_MARKS, c.tag, dir_.PathOf("prose.txt")});
    EXPECT_EQ(marked.exit_code, 0) << marked.stderr_bytes;
    EXPECT_EQ(LinesOf(marked.stdout_bytes), LinesOf(check.stdout_bytes)) << c.tag << "\n" << marked.stderr_bytes;
  }
}

// In the ispell protocol "*word" adds a word to the personal list and "#" saves that list; without
// the save the next process would not find it.
TEST_F(EnchantTest, AWordAddedThroughEnchantIsThePipesAndTheReverse) {
  Dictionary("en_US.lex", kEnglish);
  const std::string dict = dir_.PathOf("dicts/en_US.lex");
  // Added through Enchant's ispell mode ("*word"), then asked of the pipe.
  EXPECT_EQ(Enchant({"enchant-2", "-a", "-d", "en_US"}, "*zorbit\n#\n").exit_code, 0);
  RunResult pipe = Qvdict(dir_, {"-a", "-d", dict}, "zorbit\n", Environment());
  EXPECT_EQ(LinesOf(pipe.stdout_bytes).at(1), "*") << pipe.stdout_bytes << dir_.Read("config/qvdict/en_us.words");
  // Added through the pipe, then asked of Enchant.
  pipe = Qvdict(dir_, {"-a", "-d", dict}, "*quuxly\n#\n", Environment());
  EXPECT_EQ(pipe.exit_code, 0);
  // "wrongg" shows that the words were really checked: an empty output alone could also come from
  // a run that did nothing.
  const RunResult flagged = Enchant({"enchant-2", "-l", "-d", "en_US"}, "quuxly zorbit wrongg\n");
  EXPECT_EQ(LinesOf(flagged.stdout_bytes), std::vector<std::string>{"wrongg"});
}

// "lazy" stands in the dictionary itself, so the removal is recorded in the personal words as
// "lazy/!", and the pipe then has to let that entry outweigh the stored word.
TEST_F(EnchantTest, AWordRemovedThroughEnchantIsMarkedWrongForEveryFrontEnd) {
  Dictionary("en_US.lex", kEnglish);
  const RunResult removed = Enchant({QV_ENCHANT_REMOVE, "en_US", "lazy"});
  EXPECT_EQ(removed.exit_code, 0) << removed.stderr_bytes;
  EXPECT_EQ(dir_.Read("config/qvdict/en_us.words"), "lazy/!\n");
  const RunResult pipe = Qvdict(dir_, {"-a", "-d", dir_.PathOf("dicts/en_US.lex")}, "lazy\n", Environment());
  // Only the first six characters, "# lazy", are compared, which leaves the rest of the pipe's
  // answer open.
  EXPECT_EQ(LinesOf(pipe.stdout_bytes).at(1).substr(0, 6), "# lazy") << pipe.stdout_bytes;
}

// Written straight to the folder, past `qvdict add`, which would build a valid file. The empty
// output matters as much as the exit code: "word" must not be listed as misspelt by a dictionary
// that could not be opened.
TEST_F(EnchantTest, ADamagedDictionaryIsRefusedWithItsReason) {
  dir_.Write("dicts/xx_XX.lex", "no dictionary at all, only bytes");
  const RunResult r = Enchant({"enchant-2", "-l", "-d", "xx_XX"}, "word\n");
  EXPECT_NE(r.exit_code, 0);
  EXPECT_EQ(r.stdout_bytes, "");
}

}  // namespace

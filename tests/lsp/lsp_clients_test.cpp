// `qvdict lsp` under the clients users run it in: Neovim 0.7's built-in
// client (headless) and Emacs 28's eglot (batch). Each marks exactly the
// words `qvdict check` prints for the same prose, applies the best
// suggestion of the first, adds the next to the personal list, and sees
// both marks go; the list then holds the word.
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

// One word a line, the form `qvdict add` is given below; quikc, ovr, wrld and tezt of the test's
// text are left out, so check has words to report.
const char kEnglish[] =
    "the\nquick\nbrown\nfox\njumps\nover\nlazy\ndog\nhello\nworld\nthis\nis\na\ntest\nwith\nsome\nwords\n";
// The literals are split after some escapes because b and d are hex digits: "\xA5b" would be read
// as one overlong escape, not as a byte and a letter.
const char kNorwegian[] =
    "vi\nspiser\nbl\xC3\xA5" "b\xC3\xA6rsyltet\xC3\xB8y\np\xC3\xA5\nbr\xC3\xB8" "d\ner\nog\ns\xC3\xB8t\nr\xC3\xB8" "d\n"
    "hvit\ni\n\xC3\xA5r\nskj\xC3\xA6rg\xC3\xA5rden\n\xC3\xB8l\ngodt\n";

// The lines that begin with the prefix, without it.
std::vector<std::string> Lines(const std::string& text, const std::string& prefix) {
  std::vector<std::string> out;
  // rfind from position 0 matches at the start of the line only; an empty prefix keeps every line,
  // which is how check's output is split.
  for (const std::string& line : tests::LinesOf(text))
    if (line.rfind(prefix, 0) == 0) out.push_back(line.substr(prefix.size()));
  return out;
}

// The name picks the command line in RunClient; the program is empty when FindProgram found none.
struct Client {
  const char* name;
  std::string program;
};

RunResult RunClient(const ScratchDir& dir, const Client& client, const std::string& dict, const std::string& file) {
  pc::testing::RunSpec run;
  run.program = client.program;
  const std::string qvdict = pc::testing::ProgramPath("qvdict");
  const std::string scripts = QV_LSP_CLIENTS_DIR;
  if (std::string(client.name) == "Neovim") {
    // --cmd runs before -c, so qv_args is set by the time the script loads.
    run.arguments = {"--headless", "-u", "NONE", "-i", "NONE", "--cmd",
                     "lua _G.qv_args={'" + qvdict + "','" + dict + "','" + file + "','" + dir.PathOf("report") + "'}",
                     "-c", "luafile " + scripts + "/nvim_client.lua"};
  } else {
    // Emacs gets no paths on its command line; they are in the QV_ variables set below.
    run.arguments = {"--batch", "-Q", "-l", scripts + "/eglot_client.el"};
  }
  run.working_directory = dir.path();
  // With HOME and the XDG folders inside the scratch folder, the user's own settings stay out of
  // the run and the personal list lands where the test reads it.
  run.environment = {{"HOME", dir.path()},          {"XDG_CONFIG_HOME", dir.PathOf("config")},
                     {"XDG_STATE_HOME", dir.PathOf("state")}, {"XDG_CACHE_HOME", dir.PathOf("cache")},
                     {"LANG", "C.UTF-8"},            {"QV_QVDICT", qvdict},
                     {"QV_DICT", dict},              {"QV_FILE", file},
                     {"QV_REPORT", dir.PathOf("report")}};
  run.timeout_seconds = 120;
  return pc::testing::RunProgram(run);
}

TEST(LanguageServerClients, MarkWhatCheckPrintsApplySuggestionsAndAddToThePersonalList) {
  const Client clients[] = {{"Neovim", peer::FindProgram("nvim")}, {"eglot", peer::FindProgram("emacs")}};
  struct Case {
    const char* what;
    const char* dict;
    const char* words;
    std::string text;
    // Sought as a part of the TEXT line, so a few words around the corrected one may be given too.
    std::string fixed;  // the first marked word after its best suggestion
    // Has to be the second word check prints, since the marks expected after the add start from
    // the third.
    std::string added;  // the word added to the personal list
    std::string list;   // the personal list's file
  } cases[] = {
      {"English", "EN.LEX", kEnglish,
       "The quikc brown fox jumps ovr the lazy dog.\nHello wrld, this is a tezt with some words.\n", "quick", "ovr",
       "config/qvdict/en.words"},
      {"Norwegian in UTF-8", "NB.LEX", kNorwegian,
       "Vi spiser bl\xC3\xA5" "b\xC3\xA6rsyltet\xC3\xB8i p\xC3\xA5 br\xC3\xB8" "d.\n\xC3\x98let er godt og s\xC3\xB8tt.\n"
       "Skj\xC3\xA6rg\xC3\xA5rden er r\xC3\xB8" "d og hvit i \xC3\xA5r.\n",
       "Vi spiser bl\xC3\xA5" "b\xC3\xA6rsyltet\xC3\xB8y", "\xC3\x98let", "config/qvdict/nb.words"},
  };
  for (const Client& client : clients) {
    // A missing client fails the test instead of skipping it, and ends it before any later client
    // runs.
    ASSERT_FALSE(client.program.empty()) << client.name << " is not installed (scripts/ensure-deps.sh installs it)";
    for (const Case& c : cases) {
      // A new folder for each client and case: a word left in a personal list by one run would go
      // unmarked in the next.
      ScratchDir dir;
      dir.Write("words.txt", c.words);
      ASSERT_EQ(Qvdict(dir, {"add", c.dict, "words.txt"}).exit_code, 0);
      dir.Write("text.txt", c.text);
      const RunResult check = Qvdict(dir, {"check", c.dict, "text.txt"});
      const std::vector<std::string> flagged = Lines(check.stdout_bytes, "");
      // One word is corrected and one added, so a third must remain to show that the other marks
      // stay. It also keeps flagged[0] and begin() + 2 in range.
      ASSERT_GE(flagged.size(), 3u) << c.what;

      const RunResult r = RunClient(dir, client, dir.PathOf(c.dict), dir.PathOf("text.txt"));
      const std::string report = dir.Read("report");
      const std::string about = std::string(client.name) + ", " + c.what + ":\n" + report + r.stderr_bytes;
      EXPECT_EQ(r.exit_code, 0) << about;
      EXPECT_EQ(Lines(report, "MARK "), flagged) << about;
      const std::vector<std::string> actions = Lines(report, "ACTION ");
      ASSERT_FALSE(actions.empty()) << about;
      EXPECT_EQ(actions.back(), "Ignore " + flagged[0] + " in this document") << about;
      // In the English case quikc is corrected, leaving ovr, wrld and tezt; adding ovr then leaves
      // wrld and tezt.
      EXPECT_EQ(Lines(report, "AFTER-EDIT "), std::vector<std::string>(flagged.begin() + 1, flagged.end())) << about;
      EXPECT_EQ(Lines(report, "COMMAND "), std::vector<std::string>{"Add " + c.added + " to the personal list"})
          << about;
      EXPECT_EQ(Lines(report, "AFTER-ADD "), std::vector<std::string>(flagged.begin() + 2, flagged.end())) << about;
      const std::vector<std::string> text = Lines(report, "TEXT ");
      // Fatal, because text[0] is read next.
      ASSERT_EQ(text.size(), 1u) << about;
      EXPECT_NE(text[0].find(c.fixed), std::string::npos) << about;
      // Compared whole, so a second entry or a repeated one fails as well.
      EXPECT_EQ(dir.Read(c.list), c.added + "\n") << about;
    }
  }
}

}  // namespace

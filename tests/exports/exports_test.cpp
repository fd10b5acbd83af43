// qvdict's exports read by the programs they are made for: Hunspell and
// nuspell check and suggest with the exported pair (a word typed without
// the Norwegian letters corrected through REP), and Vim, with the exported
// spell file, flags what qvdict flags and shares the personal list both
// ways (a word added by zg is the pipe's; one added through the pipe is
// Vim's after the next export).
#include <gtest/gtest.h>

#include <cstdio>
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

RunResult RunPeer(const ScratchDir& dir, const std::string& program, std::vector<std::string> arguments,
              const std::string& input = "") {
  pc::testing::RunSpec run;
  run.program = peer::FindProgram(program);
  run.arguments = std::move(arguments);
  run.stdin_bytes = input;
  run.working_directory = dir.path();
  run.environment = {{"HOME", dir.path()}, {"XDG_CONFIG_HOME", dir.PathOf("config")}, {"LANG", "C.UTF-8"}};
  run.timeout_seconds = 60;
  return pc::testing::RunProgram(run);
}

// bl\xC3\xA5 is blå, r\xC3\xB8d rød, b\xC3\xA6r bær.
const char kNorwegian[] = "bl\xC3\xA5\nb\xC3\xA6r\nr\xC3\xB8" "d\nhus\nbil\ner\nfin\nhuset\nbilen\n";

TEST(Exports, HunspellAndNuspellCheckAndSuggestWithTheExportedPair) {
  ScratchDir dir;
  dir.Write("words.txt", kNorwegian);
  ASSERT_EQ(Qvdict(dir, {"add", "nb_NO.lex", "words.txt"}).exit_code, 0);
  dir.MakeDir("hunspell");
  const RunResult exported = Qvdict(dir, {"export", "hunspell", "nb_NO.lex", dir.PathOf("hunspell")});
  ASSERT_EQ(exported.exit_code, 0) << exported.stderr_bytes;
  EXPECT_EQ(LinesOf(dir.Read("hunspell/nb_NO.dic")).front(), "9");
  const std::string aff = dir.Read("hunspell/nb_NO.aff");
  EXPECT_NE(aff.find("SET UTF-8\n"), std::string::npos);
  EXPECT_NE(aff.find("REP aa \xC3\xA5\n"), std::string::npos);

  ASSERT_FALSE(peer::FindProgram("hunspell").empty()) << "scripts/ensure-deps.sh installs hunspell";
  const RunResult flagged = RunPeer(dir, "hunspell", {"-d", dir.PathOf("hunspell/nb_NO"), "-l"}, "huset er bla bilenn\n");
  EXPECT_EQ(LinesOf(flagged.stdout_bytes), (std::vector<std::string>{"bla", "bilenn"}));
  const RunResult asked = RunPeer(dir, "hunspell", {"-d", dir.PathOf("hunspell/nb_NO"), "-a"}, "blaa\nrod\n");
  const std::vector<std::string> answers = LinesOf(asked.stdout_bytes);
  ASSERT_GE(answers.size(), 4u) << asked.stdout_bytes;
  EXPECT_EQ(answers[1].substr(0, 14), "& blaa 1 0: bl") << asked.stdout_bytes;
  EXPECT_EQ(answers[1], "& blaa 1 0: bl\xC3\xA5");
  EXPECT_EQ(answers[3], "& rod 1 0: r\xC3\xB8" "d");

  ASSERT_FALSE(peer::FindProgram("nuspell").empty()) << "scripts/ensure-deps.sh installs nuspell";
  const RunResult nuspell = RunPeer(dir, "nuspell", {"-d", dir.PathOf("hunspell/nb_NO.aff")}, "blaa huset\n");
  EXPECT_NE(nuspell.stdout_bytes.find("& Wrong: blaa. How about: bl\xC3\xA5"), std::string::npos)
      << nuspell.stdout_bytes;
  EXPECT_NE(nuspell.stdout_bytes.find("* OK"), std::string::npos) << nuspell.stdout_bytes;
}

// The English pair puts first what people meant by the slips Hunspell's own
// order ranks behind a letter left out, and no split of a misspelt word.
TEST(Exports, HunspellsFirstSuggestionWithTheEnglishPair) {
  ScratchDir dir;
  dir.Write("words.txt",
            "a\nlot\nallot\nconnect\nconnects\nconnected\nchurch\nchurches\ndirect\ndirectly\nscanning\ncaning\n"
            "com\nmutating\ncommuting\nadded\nad\n");
  ASSERT_EQ(Qvdict(dir, {"add", "en.lex", "words.txt"}).exit_code, 0);
  dir.MakeDir("hunspell");
  ASSERT_EQ(Qvdict(dir, {"export", "hunspell", "en.lex", dir.PathOf("hunspell"), "en_US"}).exit_code, 0);
  ASSERT_FALSE(peer::FindProgram("hunspell").empty()) << "scripts/ensure-deps.sh installs hunspell";
  const struct {
    const char* typed;
    const char* first;
  } cases[] = {{"alot", "a lot"},         {"connectd", "connected"}, {"churchs", "churches"},
               {"directy", "directly"},   {"scaning", "scanning"},   {"aded", "added"},
               {"commutating", "commuting"}};
  std::string input;
  for (const auto& c : cases) input += std::string(c.typed) + "\n";
  const RunResult asked = RunPeer(dir, "hunspell", {"-d", dir.PathOf("hunspell/en_US"), "-a"}, input);
  std::vector<std::string> answers;
  for (const std::string& line : LinesOf(asked.stdout_bytes))
    if (!line.empty() && line[0] == '&') answers.push_back(line);
  ASSERT_EQ(answers.size(), std::size(cases)) << asked.stdout_bytes;
  for (std::size_t i = 0; i < answers.size(); ++i) {
    const std::string& a = answers[i];
    const std::string first = a.substr(a.find(": ") + 2, a.find(',') == std::string::npos ? std::string::npos
                                                                                          : a.find(',') - a.find(": ") - 2);
    EXPECT_EQ(first, cases[i].first) << a;
  }
}

TEST(Exports, VimFlagsWhatQvdictFlagsAndSharesThePersonalListBothWays) {
  ASSERT_FALSE(peer::FindProgram("vim").empty()) << "scripts/ensure-deps.sh installs vim-nox";
  ScratchDir dir;
  dir.Write("words.txt", kNorwegian);
  ASSERT_EQ(Qvdict(dir, {"add", "nb_NO.lex", "words.txt"}).exit_code, 0);
  const std::string spell = dir.PathOf(".vim/spell");
  const RunResult exported = Qvdict(dir, {"export", "vim", "nb_NO.lex", spell});
  ASSERT_EQ(exported.exit_code, 0) << exported.stderr_bytes;
  EXPECT_NE(exported.stdout_bytes.find(":set spell spelllang=nb spellfile=" + spell + "/nb.utf-8.add"),
            std::string::npos)
      << exported.stdout_bytes;
  // Vim as a user has it set: the words spellbadword() finds, then zg on one.
  const auto vim = [&](const std::string& body) {
    dir.Write("run.vim", "set spell spelllang=nb spellfile=" + spell + "/nb.utf-8.add\n" + body + "\nqall!\n");
    const RunResult r = RunPeer(dir, "vim", {"-es", "-N", "-u", "NONE", "-i", "NONE", "-c", "set encoding=utf-8",
                                         "-S", dir.PathOf("run.vim")});
    EXPECT_EQ(r.exit_code, 0) << r.stdout_bytes << r.stderr_bytes;
    return LinesOf(dir.Read("out"));
  };
  const std::vector<std::string> bad =
      vim("call writefile(map(['bl\xC3\xA5', 'huset', 'blaa', 'zorbit'], 'spellbadword(v:val)[0]'), 'out')");
  EXPECT_EQ(bad, (std::vector<std::string>{"", "", "blaa", "zorbit"}));
  const RunResult check = Qvdict(dir, {"check", "nb_NO.lex", "-"}, "bl\xC3\xA5 huset blaa zorbit\n");
  EXPECT_EQ(LinesOf(check.stdout_bytes), (std::vector<std::string>{"blaa", "zorbit"}));

  // zg in Vim: the word is in qvdict's list, and the pipe takes it.
  vim("call setline(1, 'zorbit')\nnormal! gg0zg\ncall writefile([], 'out')");
  EXPECT_EQ(dir.Read("config/qvdict/nb_no.words"), "zorbit\n");
  RunResult pipe = Qvdict(dir, {"-a", "-d", dir.PathOf("nb_NO.lex")}, "zorbit\n");
  EXPECT_EQ(LinesOf(pipe.stdout_bytes).at(1), "*");
  // Added through the pipe: Vim takes it after the next export.
  pipe = Qvdict(dir, {"-a", "-d", dir.PathOf("nb_NO.lex")}, "*quuxen\n#\n");
  ASSERT_EQ(Qvdict(dir, {"export", "vim", "nb_NO.lex", spell}).exit_code, 0);
  EXPECT_EQ(vim("call writefile([spellbadword('quuxen')[0], spellbadword('zorbit')[0]], 'out')"),
            (std::vector<std::string>{"", ""}));
}

TEST(Exports, VimsOwnWordsAreKeptWhenTheirFileBecomesALink) {
  ScratchDir dir;
  dir.Write("words.txt", kNorwegian);
  ASSERT_EQ(Qvdict(dir, {"add", "nb_NO.lex", "words.txt"}).exit_code, 0);
  dir.MakeDir(".vim");
  dir.MakeDir(".vim/spell");
  dir.Write(".vim/spell/nb.utf-8.add", "gammel\n#kommentar\nfeil/!\n");
  const RunResult exported = Qvdict(dir, {"export", "vim", "nb_NO.lex", dir.PathOf(".vim/spell")});
  ASSERT_EQ(exported.exit_code, 0) << exported.stderr_bytes;
  // qvdict had no list: Vim's becomes it, every line as it stood.
  EXPECT_EQ(dir.Read("config/qvdict/nb_no.words"), "gammel\n#kommentar\nfeil/!\n");
  // Where both have a list, Vim's words and wrong marks join qvdict's.
  dir.Write("config/qvdict/nb_no.words", "mitt\n");
  ASSERT_EQ(std::remove(dir.PathOf(".vim/spell/nb.utf-8.add").c_str()), 0);
  dir.Write(".vim/spell/nb.utf-8.add", "gammel\nfeil/!\n");
  ASSERT_EQ(Qvdict(dir, {"export", "vim", "nb_NO.lex", dir.PathOf(".vim/spell")}).exit_code, 0);
  EXPECT_EQ(dir.Read("config/qvdict/nb_no.words"), "mitt\ngammel\nfeil/!\n");
  // A link that leads elsewhere is the user's: refused, and left as it is.
  dir.Write("other.words", "x\n");
  dir.Symlink(dir.PathOf("other.words"), ".vim/spell/en.utf-8.add");
  dir.Write("words2.txt", "the\n");
  ASSERT_EQ(Qvdict(dir, {"add", "en.lex", "words2.txt"}).exit_code, 0);
  const RunResult refused = Qvdict(dir, {"export", "vim", "en.lex", dir.PathOf(".vim/spell")});
  EXPECT_EQ(refused.exit_code, 2);
  EXPECT_NE(refused.stderr_bytes.find("a link to " + dir.PathOf("other.words")), std::string::npos)
      << refused.stderr_bytes;
}

}  // namespace

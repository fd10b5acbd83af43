// The words of real text as every front end judges them: compounds by the
// dictionary's language, hyphenated words, tokens that are no words; lookup
// --why, --lang, and the pipe agreeing with check.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "pc/testing/program_run.h"
#include "pc/testing/scratch_dir.h"
#include "tests/qvdict/qvdict_run.h"

namespace {

using pc::testing::RunResult;
using pc::testing::ScratchDir;
using qvdict_e2e::Qvdict;

// UTF-8, as a user's word list is.
const char kNorwegian[] =
    "n\xC3\xB8kkel\nst\xC3\xB8rrelse\nversjon\noppf\xC3\xB8ring\nsend\nmeg\nen\ne-post\npost\nom\nog\ni\nfeltet\n"
    "arkiv\nnavn\nhytte\nkosen\nfelt\n";

// The ASSERT here ends only this helper, not the test that called it, so after a failed add the
// test runs on and its own checks fail too. The exit code message printed here is the one to read
// first.
void MakeDictionary(const ScratchDir& dir, const std::string& name) {
  dir.Write("words.txt", kNorwegian);
  const RunResult r = Qvdict(dir, {"add", name, "words.txt"});
  ASSERT_EQ(r.exit_code, 0) << r.stderr_bytes;
}

TEST(QvdictWordsTest, LookupWhyAnswersAsCheckJudgesAndSaysHow) {
  ScratchDir dir;
  MakeDictionary(dir, "nb_NO.lex");
  // The four words take four ways through the judgement: a plain compound, a stored word whose
  // hyphen belongs to it, a compound joined by a linking s that is in neither stored word, and a
  // token with digits that is not judged. None of them counts as a failure, hence exit code 0.
  RunResult r = Qvdict(dir, {"lookup", "--why", "nb_NO.lex", "n\xC3\xB8kkelst\xC3\xB8rrelse", "e-post",
                             "versjonsoppf\xC3\xB8ring", "uint32"});
  EXPECT_EQ(r.stdout_bytes,
            "n\xC3\xB8kkelst\xC3\xB8rrelse: a compound: n\xC3\xB8kkel + st\xC3\xB8rrelse\n"
            "e-post: stored\n"
            "versjonsoppf\xC3\xB8ring: a compound: versjon + -s- + oppf\xC3\xB8ring\n"
            "uint32: not checked: no word\n");
  EXPECT_EQ(r.exit_code, 0);
  // The first word lacks one r of the stored second half, so no split fits. In the hyphenated word
  // one bad part is enough to turn the exit code to 1, though the other part is stored.
  r = Qvdict(dir, {"lookup", "--why", "nb_NO.lex", "n\xC3\xB8kkelst\xC3\xB8relse", "arkiv-xnavn"});
  EXPECT_EQ(r.stdout_bytes,
            "n\xC3\xB8kkelst\xC3\xB8relse: not found\n"
            "arkiv-xnavn: its parts: arkiv (stored), xnavn (not found)\n");
  EXPECT_EQ(r.exit_code, 1);
  // Plain lookup stays what it was: whether the word is stored.
  r = Qvdict(dir, {"lookup", "nb_NO.lex", "n\xC3\xB8kkelst\xC3\xB8rrelse", "e-post"});
  EXPECT_EQ(r.stdout_bytes, "n\xC3\xB8kkelst\xC3\xB8rrelse: not found\ne-post: found\n");
  EXPECT_EQ(r.exit_code, 1);
}

TEST(QvdictWordsTest, TheLanguageIsToldByLangElseTheFileNameElseTheLetters) {
  ScratchDir dir;
  // This file name tells no language, which leaves the letters of the stored words to decide when
  // --lang is absent.
  MakeDictionary(dir, "QV_MAIN.LEX");
  // Both words are pure compounds of stored words (arkiv + navn, hytte + kosen) and neither is
  // stored itself, so they pass only under a language that joins words.
  const std::string text = "arkivnavn hyttekosen\n";
  struct Case {
    std::vector<std::string> arguments;
    std::string out;
    int exit_code;
  };
  // Every command gets the same text on its input. The same two words make check end with 1 but
  // pipe -l with 0, because the pipe reports words in its output and not in its exit code.
  const std::vector<Case> cases = {
      {{"check", "QV_MAIN.LEX"}, "", 0},  // its letters (ø) say Norwegian
      {{"check", "--lang", "en", "QV_MAIN.LEX"}, "arkivnavn\nhyttekosen\n", 1},
      {{"check", "--lang", "de-DE", "QV_MAIN.LEX"}, "", 0},
      {{"suggest", "--lang", "en_US", "QV_MAIN.LEX", "arkivnavn"}, "arkivnavn:\n", 1},
      {{"suggest", "--lang", "norsk", "QV_MAIN.LEX", "arkivnavn"}, "arkivnavn: correct\n", 0},
      {{"lookup", "--lang", "en", "QV_MAIN.LEX", "arkivnavn"}, "arkivnavn: not found\n", 1},
      {{"pipe", "-l", "--lang", "en", "QV_MAIN.LEX"}, "arkivnavn\nhyttekosen\n", 0},
  };
  for (const Case& c : cases) {
    const RunResult r = Qvdict(dir, c.arguments, text);
    EXPECT_EQ(r.stdout_bytes, c.out) << c.arguments[0] << " " << c.arguments[1];
    EXPECT_EQ(r.exit_code, c.exit_code) << c.arguments[0] << " " << c.arguments[1] << r.stderr_bytes;
  }
  // An unknown language is a usage error with exit code 2, kept apart from the 1 that means
  // misspelt words.
  const RunResult r = Qvdict(dir, {"check", "--lang", "klingon", "QV_MAIN.LEX"}, text);
  EXPECT_EQ(r.exit_code, 2);
  EXPECT_NE(r.stderr_bytes.find("klingon: not a language known (en, "), std::string::npos) << r.stderr_bytes;
  // The ispell command line has no --lang: a setting tells it.
  const RunResult ispell = Qvdict(dir, {"-l", "-d", "QV_MAIN.LEX"}, text, {{"QVDICT_LANG", "en"}});
  EXPECT_EQ(ispell.stdout_bytes, "arkivnavn\nhyttekosen\n");
}

// The words of pipe answers: "& WORD N OFFSET:" and "# WORD OFFSET" as
// "WORD OFFSET".
std::vector<std::string> Misspelt(const std::string& out) {
  std::vector<std::string> words;
  std::istringstream lines(out);
  std::string line;
  while (std::getline(lines, line)) {
    // With \"&\" the offset is the fourth field and carries a colon, so \"& xnavn 2 6: ...\" gives
    // \"xnavn 6\"; with \"#\" it is the third field and is bare. Lines with another mark, or empty
    // ones, add nothing.
    std::istringstream fields(line);
    std::string mark, word, a, b;
    fields >> mark >> word >> a >> b;
    if (mark == "&") words.push_back(word + " " + b.substr(0, b.size() - 1));
    if (mark == "#") words.push_back(word + " " + a);
  }
  return words;
}

TEST(QvdictWordsTest, ThePipeAndCheckJudgeAlike) {
  ScratchDir dir;
  MakeDictionary(dir, "nb_NO.lex");
  // The first line must pass whole, capital S and digits included. The second mixes misspelt words
  // with an address, a mail name and paths whose xq would be flagged if they were taken for words.
  const std::string text =
      "Send meg en e-post om n\xC3\xB8kkelst\xC3\xB8rrelse og uint32 i 9x11-feltet\n"
      "arkiv-xnavn n\xC3\xB8kkelst\xC3\xB8relse https://eksempel.no/xq ola@eksempel.no /usr/xq ~/xq "
      "st\xC3\xB8rrelse-feltet feltet-st\xC3\xB8relse\n";
  const RunResult check = Qvdict(dir, {"check", "nb_NO.lex"}, text);
  EXPECT_EQ(check.stdout_bytes, "xnavn\nn\xC3\xB8kkelst\xC3\xB8relse\nst\xC3\xB8relse\n");
  EXPECT_EQ(check.exit_code, 1);
  const RunResult list = Qvdict(dir, {"pipe", "-l", "nb_NO.lex"}, text);
  EXPECT_EQ(list.stdout_bytes, check.stdout_bytes);
  // Offsets start anew with each line. The last word part stands at character 103 of the second
  // line; counted in bytes it would be 106, since three two-byte letters come before it.
  const RunResult pipe = Qvdict(dir, {"pipe", "nb_NO.lex"}, text);
  // Each flagged part of a hyphenated word at its own offset (in characters).
  EXPECT_EQ(Misspelt(pipe.stdout_bytes),
            (std::vector<std::string>{"xnavn 6", "n\xC3\xB8kkelst\xC3\xB8relse 12",
                                      "st\xC3\xB8relse 103"}));
  EXPECT_EQ(pipe.exit_code, 0);
}

TEST(QvdictWordsTest, DictionariesAreFoundInTheDataHomeByAnyNameOfTheirLanguage) {
  ScratchDir dir;
  dir.MakeDir("data");
  dir.MakeDir("data/qvdict");
  MakeDictionary(dir, "data/qvdict/nb_NO.lex");
  const std::vector<std::pair<std::string, std::string>> environment = {{"XDG_DATA_HOME", dir.PathOf("data")}};
  // All three names must reach the one file nb_NO.lex, through check and through the ispell
  // command line. That arkivnavn passes while xq is flagged shows the dictionary was opened and
  // judged as Norwegian.
  for (const char* name : {"nb_NO", "norsk", "no"}) {
    RunResult r = Qvdict(dir, {"check", name}, "arkivnavn xq\n", environment);
    EXPECT_EQ(r.stdout_bytes, "xq\n") << name << r.stderr_bytes;
    r = Qvdict(dir, {"-l", "-d", name}, "arkivnavn xq\n", environment);
    EXPECT_EQ(r.stdout_bytes, "xq\n") << name << r.stderr_bytes;
  }
  // $QVDICT_PATH, when set, is searched instead.
  const RunResult r = Qvdict(dir, {"-l", "-d", "norsk"}, "xq\n",
                             {{"XDG_DATA_HOME", dir.PathOf("data")}, {"QVDICT_PATH", dir.PathOf("nowhere")}});
  // The dictionary still lies in the data home, so a failure here proves that the search does not
  // fall back to it once QVDICT_PATH is set.
  EXPECT_EQ(r.exit_code, 2);
  EXPECT_NE(r.stderr_bytes.find("norsk: no such dictionary"), std::string::npos) << r.stderr_bytes;
}

}  // namespace

// Kakoune checking with qvdict as a user sets it up (the README's link named
// aspell on Kakoune's PATH, `spell_lang` in its settings): Kakoune's own
// spell.kak, run headless, marks the misspelt words at the right byte columns
// of a line with å, æ and ø before them, its spell-replace offers qvdict's
// suggestion, and its spell-add puts the word in qvdict's personal list so
// that the next check passes it. And the link's command line as Kakoune's
// commands give it, with the errors a user would meet. Skipped where Kakoune
// is not installed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "pc/testing/program_run.h"
#include "pc/testing/scratch_dir.h"
#include "tests/qvdict/peer_programs.h"
#include "tests/qvdict/qvdict_run.h"

namespace {

using pc::testing::RunResult;
using pc::testing::ScratchDir;
using Environment = std::vector<std::pair<std::string, std::string>>;

const char kBanner[] = "@(#) International Ispell Version 3.1.20 (but really qvdict 3.0)\n";

// A user's folders in the scratch folder: the dictionary nb_NO.lex in
// qvdict's dictionary folder, and shim/aspell the link to qvdict.
struct KakouneUser {
  ScratchDir dir;
  Environment environment;

  KakouneUser() {
    dir.MakeDir("data");
    dir.MakeDir("data/qvdict");
    dir.MakeDir("run");
    dir.MakeDir("shim");
    dir.Write("words.txt", "bl\xC3\xA5" "b\xC3\xA6r\ns\xC3\xB8t\nhello\nworld\nthe\nline\n");
    const RunResult made = qvdict_e2e::Qvdict(dir, {"add", dir.PathOf("data/qvdict/nb_NO.lex"), "words.txt"});
    EXPECT_EQ(made.exit_code, 0) << made.stderr_bytes;
    dir.Symlink(pc::testing::ProgramPath("qvdict"), "shim/aspell");
    const char* path = std::getenv("PATH");
    environment = {{"PATH", dir.PathOf("shim") + ":" + (path != nullptr ? path : "/usr/bin:/bin")},
                   {"HOME", dir.path()},
                   {"XDG_DATA_HOME", dir.PathOf("data")},
                   {"XDG_CONFIG_HOME", dir.PathOf("config")},
                   {"XDG_CACHE_HOME", dir.PathOf("cache")},
                   {"XDG_RUNTIME_DIR", dir.PathOf("run")},
                   {"LANG", "C.UTF-8"},
                   {"LC_ALL", ""}};
  }

  // The link as a shell started by Kakoune finds it: by name. `changed`
  // replaces variables of the user's environment.
  RunResult Aspell(const std::vector<std::string>& arguments, const std::string& input,
                   const Environment& changed = {}) const {
    pc::testing::RunSpec run;
    run.program = dir.PathOf("shim/aspell");
    run.arguments = arguments;
    run.stdin_bytes = input;
    run.environment = environment;
    for (const auto& [name, value] : changed) {
      for (auto& entry : run.environment)
        if (entry.first == name) entry.second = value;
    }
    run.working_directory = dir.path();
    run.timeout_seconds = 120;
    return pc::testing::RunProgram(run);
  }
};

// The misspelt words' places of a spell_regions value, its timestamp left off.
std::string Regions(const std::string& option) {
  const std::size_t blank = option.find(' ');
  return blank == std::string::npos ? std::string() : option.substr(blank + 1);
}

TEST(QvdictKakouneTest, SpellKakMarksReplacesAndAddsThroughTheLink) {
  const std::string kak = peer::FindProgram("kak");
  if (kak.empty()) GTEST_SKIP() << "Kakoune is not installed";
  KakouneUser user;
  const ScratchDir& dir = user.dir;
  // wrold starts at byte 15 of its line, its 13th character.
  dir.Write("text.txt", "bl\xC3\xA5" "b\xC3\xA6r s\xC3\xB8t wrold\nhello teh\n");
  // Each step waits for Kakoune's own reply, the regions set by spell.kak
  // when the pipe has answered; the run's bound is the only timeout.
  const std::string script =
      "source \"%val{runtime}/rc/tools/spell.kak\"\n"
      "set-option global spell_lang nb\n"
      "hook -once global BufSetOption spell_regions=.* %{\n"
      "  echo -to-file " + dir.PathOf("first") + " %opt{spell_regions}\n"
      "  evaluate-commands -client client0 %{\n"
      "    select 2.7,2.9\n"
      "    execute-keys ':spell-replace<ret><tab><ret>'\n"
      "    write\n"
      "    select 1.15,1.19\n"
      "    spell-add\n"
      "    hook -once global BufSetOption spell_regions=.* %{\n"
      "      echo -to-file " + dir.PathOf("second") + " %opt{spell_regions}\n"
      "      kill!\n"
      "    }\n"
      "    spell\n"
      "  }\n"
      "}\n"
      "spell\n";
  dir.Write("drive.kak", script);
  pc::testing::RunSpec run;
  run.program = kak;
  run.arguments = {"-n", "-ui", "dummy", "-s", "qvdict-test", "-e", "source " + dir.PathOf("drive.kak"),
                   dir.PathOf("text.txt")};
  run.environment = user.environment;
  run.working_directory = dir.path();
  run.timeout_seconds = 120;
  const RunResult r = pc::testing::RunProgram(run);
  ASSERT_FALSE(r.timed_out) << "no regions came back; what the link says to Kakoune's command: "
                            << user.Aspell({"--byte-offsets", "-a", "-l", "nb"}, "^hello\n").stdout_bytes;
  EXPECT_EQ(r.exit_code, 0) << r.stderr_bytes;
  EXPECT_EQ(Regions(dir.Read("first")), "1.15,1.19|DiagnosticError 2.7,2.9|DiagnosticError");
  EXPECT_EQ(dir.Read("text.txt"), "bl\xC3\xA5" "b\xC3\xA6r s\xC3\xB8t wrold\nhello the\n");
  EXPECT_EQ(dir.Read("config/qvdict/nb_no.words"), "wrold\n");
  EXPECT_EQ(Regions(dir.Read("second")), "");
}

TEST(QvdictKakouneTest, TheLinkTakesAspellsCommandLine) {
  KakouneUser user;
  struct Case {
    const char* what;
    std::vector<std::string> arguments;
    std::string input;
    int exit_code;
    std::string out;    // standard output
    std::string error;  // what standard error holds
    Environment changed = {};
  };
  const Case cases[] = {
      {"byte offsets, the caret counted",
       {"--byte-offsets", "-a", "-l", "nb"},
       "^s\xC3\xB8t wrold\n",
       0,
       std::string(kBanner) + "*\n& wrold 1 6: world\n\n",
       ""},
      {"character offsets without it", {"-a", "--lang=nb_NO"}, "^s\xC3\xB8t wrold\n", 0,
       std::string(kBanner) + "*\n& wrold 1 5: world\n\n", ""},
      {"another name of the language", {"-a", "-l", "norsk"}, "teh\n", 0, std::string(kBanner) + "& teh 1 0: the\n\n",
       ""},
      {"the locale's language where none is named", {"list"}, "hello wrold\n", 0, "wrold\n", "",
       {{"LANG", "nb_NO.UTF-8"}}},
      {"no language named, none in the locale", {"-a"}, "", 2, "", "give -l LANG or -d DICT"},
      {"a language without a dictionary", {"-a", "-l", "da"}, "", 2, "",
       "da: no dictionary of this language in " + user.dir.PathOf("data/qvdict")},
      {"an option of aspell's that qvdict lacks", {"-a", "--sug-mode=ultra"}, "", 2, "", "--sug-mode=ultra"},
      {"ispell's -l is aspell's language", {"-l"}, "", 2, "", "-l needs a value"},
  };
  for (const Case& c : cases) {
    const RunResult r = user.Aspell(c.arguments, c.input, c.changed);
    EXPECT_EQ(r.exit_code, c.exit_code) << c.what << ": " << r.stderr_bytes;
    EXPECT_EQ(r.stdout_bytes, c.out) << c.what;
    if (c.error.empty()) {
      EXPECT_EQ(r.stderr_bytes, "") << c.what;
    } else {
      EXPECT_NE(r.stderr_bytes.find(c.error), std::string::npos) << c.what << ": " << r.stderr_bytes;
    }
  }
}

}  // namespace

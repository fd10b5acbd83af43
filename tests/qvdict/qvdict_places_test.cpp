// qvdict check --format=gnu as the editors that read lists of places take
// it: "FILE:LINE:COLUMN: WORD" lines, columns in screen columns (a tab to
// the next multiple of 8, ø one, a wide character two), Vim's quickfix
// list, read with %v, and Emacs's compilation mode landing on each word.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "pc/testing/program_run.h"
#include "pc/testing/scratch_dir.h"
#include "tests/qvdict/peer_programs.h"
#include "tests/qvdict/qvdict_run.h"
#include "tests/text_lines.h"

namespace {

using pc::testing::RunResult;
using pc::testing::ScratchDir;
using qvdict_e2e::Qvdict;

// hus, bil, er, fin, blå, ikke, receive.
struct Words {
  // Each test builds its own Words, so the files it writes (long.txt, list, out) land in a folder
  // no other test uses. The member is public because the tests add files and read results through
  // it.
  ScratchDir dir;
  Words() {
    dir.Write("w.txt", "hus\nbil\ner\nfin\nbl\xC3\xA5\nikke\nreceive\n");
    // EXPECT rather than ASSERT, since GoogleTest's fatal assertions cannot be used in a
    // constructor. A failed add is recorded and the test still runs on.
    EXPECT_EQ(Qvdict(dir, {"add", "nb.lex", "w.txt"}).exit_code, 0);
    // A tab and ø (two bytes, one column) before the misspelt word.
    dir.Write("tab.txt", "hus er fin\n\tbl\xC3\xA5 \xC3\xB8 bilx er\n");
    // Two wide characters fill columns 1 to 4 and a space column 5, so qqzx starts at 6. The e
    // stands at 11 and its combining mark takes no column, which puts bilx at 13.
    dir.Write("wide.txt", "\xE6\x97\xA5\xE6\x9C\xAC qqzx e\xCC\x81 bilx\n");
    // The bytes are not valid UTF-8. Three one-column letters, then the tab carries the text to
    // column 9, fin ends at 11 and fiin starts at 13.
    dir.Write("latin1.txt", "bl\xE5\tfin fiin\n");
    dir.Write("crlf.txt", "hus\r\nfiin\r\n");
  }
};

// One run of qvdict: its whole command line, the bytes on standard input (empty where files are
// named), and the exact standard output and exit code expected.
struct Case {
  const char* name;
  std::vector<std::string> arguments;
  std::string input;
  std::string out;
  int exit_code;
};

// The expected output is compared whole, so an extra or missing place fails a case as surely as a
// wrong column. Exit code 1 means words were missing, 0 that none were.
TEST(QvdictPlacesTest, EachMissingWordAfterItsFileLineAndScreenColumn) {
  Words w;
  const std::vector<std::string> list = {"check", "--format=gnu", "nb.lex"};
  // Copies the common arguments and appends to them, so the extra ones, --suggest included, come
  // after the dictionary name.
  const auto with = [&](std::vector<std::string> more) {
    std::vector<std::string> a = list;
    a.insert(a.end(), more.begin(), more.end());
    return a;
  };
  // Columns start at 1. For tab.txt the tab moves to column 9, the three letters of the known word
  // take 9 to 11, and the one-letter word stands at 13 and bilx at 15. In the hyphen case, hus and
  // the hyphen take 1 to 4, so bilx is at 5.
  const Case cases[] = {
      {"a tab and \xC3\xB8 before the word", with({"tab.txt"}), "", "tab.txt:2:13: \xC3\xB8\ntab.txt:2:15: bilx\n", 1},
      // The combining mark is no letter of the word before it.
      {"wide characters two columns, a combining mark none", with({"wide.txt"}), "",
       "wide.txt:1:6: qqzx\nwide.txt:1:11: e\nwide.txt:1:13: bilx\n", 1},
      {"a Latin-1 text: a byte a column, the word as it stands", with({"latin1.txt"}), "",
       "latin1.txt:1:13: fiin\n", 1},
      {"CR LF lines", with({"crlf.txt"}), "", "crlf.txt:2:1: fiin\n", 1},
      {"each file counted from its own first line", with({"crlf.txt", "tab.txt"}), "",
       "crlf.txt:2:1: fiin\ntab.txt:2:13: \xC3\xB8\ntab.txt:2:15: bilx\n", 1},
      {"standard input named -", with({}), "er\n  bilx\n", "-:2:3: bilx\n", 1},
      {"standard input given as -", with({"-"}), "bilx", "-:1:1: bilx\n", 1},
      {"with --suggest the corrections after the word", with({"--suggest", "tab.txt"}), "",
       "tab.txt:2:13: \xC3\xB8:\ntab.txt:2:15: bilx: bil\n", 1},
      {"a hyphenated word: each part missing at its own place", with({}), "hus-bilx fin-\xC3\xB8rk\n",
       "-:1:5: bilx\n-:1:14: \xC3\xB8rk\n", 1},
      {"nothing missing: nothing printed", with({}), "hus\ter\n", "", 0},
      {"the plain format is the words alone", {"check", "--format=plain", "nb.lex", "tab.txt"}, "", "\xC3\xB8\nbilx\n",
       1},
  };
  for (const Case& c : cases) {
    // Every case runs with QVDICT_PLAIN_PATHS unset and set to 1; both runs must give the same
    // bytes and exit code.
    for (const bool plain_paths : {false, true}) {
      std::vector<std::pair<std::string, std::string>> environment;
      if (plain_paths) environment.emplace_back("QVDICT_PLAIN_PATHS", "1");
      const RunResult r = Qvdict(w.dir, c.arguments, c.input, environment);
      EXPECT_EQ(r.stdout_bytes, c.out) << c.name << (plain_paths ? " (plain paths)" : "");
      EXPECT_EQ(r.exit_code, c.exit_code) << c.name << r.stderr_bytes;
    }
  }
}

// Exit code 2 tells a refused command line from 1, missing words found. Standard output must stay
// empty, so an editor reading it gets no places from a refused run.
TEST(QvdictPlacesTest, AnUnknownFormatOrOneWithCountIsRefused) {
  Words w;
  const RunResult unknown = Qvdict(w.dir, {"check", "--format=vim", "nb.lex", "tab.txt"});
  EXPECT_EQ(unknown.exit_code, 2);
  EXPECT_EQ(unknown.stdout_bytes, "");
  EXPECT_NE(unknown.stderr_bytes.find("plain,gnu"), std::string::npos) << unknown.stderr_bytes;
  const RunResult counted = Qvdict(w.dir, {"check", "--format=gnu", "--count", "nb.lex", "tab.txt"});
  EXPECT_EQ(counted.exit_code, 2);
  EXPECT_EQ(counted.stdout_bytes, "");
}

// A text of several blocks, read from a file and from a pipe, the places
// counted over the blocks' edges: the same lines as the whole text read at
// once, the last word where it stands.
TEST(QvdictPlacesTest, PlacesCountOnOverTheBlocksOfALongText) {
  Words w;
  std::string text;
  // About 3 MB. Every thousandth line holds two missing words, which gives 150 * 2 = 300 places,
  // and the line appended after the loop makes 301.
  for (int i = 0; i < 150000; ++i) text += i % 1000 == 999 ? "hus\t\xC3\xB8 fin qqzx\n" : "hus er fin ikke bil\n";
  text += "\xE6\x97\xA5\tbilx\n";
  w.dir.Write("long.txt", text);
  const RunResult whole =
      Qvdict(w.dir, {"check", "--format=gnu", "nb.lex", "long.txt"}, "", {{"QVDICT_PLAIN_PATHS", "1"}});
  const std::vector<std::string> lines = tests::LinesOf(whole.stdout_bytes);
  // Fatal, because lines[0], lines[1] and back() below need the entries to exist.
  ASSERT_EQ(lines.size(), 301u);
  // The tab after hus leads to column 9, where the one-letter word stands; a space, fin and a
  // space fill 10 to 14, so qqzx is at 15.
  EXPECT_EQ(lines[0], "long.txt:1000:9: \xC3\xB8");
  EXPECT_EQ(lines[1], "long.txt:1000:15: qqzx");
  EXPECT_EQ(lines.back(), "long.txt:150001:9: bilx");
  EXPECT_EQ(Qvdict(w.dir, {"check", "--format=gnu", "nb.lex", "long.txt"}).stdout_bytes, whole.stdout_bytes);
  std::string piped = whole.stdout_bytes;
  // Only the eight letters of the name are replaced and the colon stays, giving the "-:" prefix of
  // standard input. The search resumes at the replacement, which cannot match again, so the loop
  // ends.
  for (std::size_t at = 0; (at = piped.find("long.txt:", at)) != std::string::npos;) piped.replace(at, 8, "-");
  EXPECT_EQ(Qvdict(w.dir, {"check", "--format=gnu", "nb.lex"}, text).stdout_bytes, piped);
}

// Vim reads the list with the errorformat the README gives; each entry's
// line and virtual column put the cursor on the word.
TEST(QvdictPlacesTest, VimsQuickfixListLandsOnEachWord) {
  ASSERT_FALSE(peer::FindProgram("vim").empty()) << "scripts/ensure-deps.sh installs vim-nox";
  Words w;
  const RunResult listed = Qvdict(w.dir, {"check", "--format=gnu", "nb.lex", "tab.txt", "wide.txt"});
  ASSERT_EQ(listed.exit_code, 1) << listed.stderr_bytes;
  w.dir.Write("list", listed.stdout_bytes);
  // The %v in the errorformat makes Vim read the number as a screen column, hence the 1 for e.vcol
  // in the expected lines. After each cc, col('.') is the cursor's byte column, and the pattern
  // takes the nonblank text from there. For bilx in tab.txt the entry says 13 or 15 on screen
  // while the byte column is smaller, so text matching the word shows that Vim converted it.
  w.dir.Write("run.vim",
              "set errorformat=%f:%l:%v:\\ %m\n"
              "cgetexpr readfile('list')\n"
              "let out = []\n"
              "for i in range(1, len(getqflist()))\n"
              "  let e = getqflist()[i - 1]\n"
              "  execute 'cc' i\n"
              "  call add(out, printf('%s %d %d %d %s|%s', bufname(e.bufnr), e.lnum, e.col, e.vcol, e.text,"
              " matchstr(getline('.'), '\\%' . col('.') . 'c\\S*')))\n"
              "endfor\n"
              "call writefile(out, 'out')\n"
              "qall!\n");
  pc::testing::RunSpec run;
  run.program = peer::FindProgram("vim");
  // No vimrc or viminfo is read, so a user's settings cannot change the result. The encoding is
  // set before the script is sourced, as the widths of the UTF-8 text depend on it.
  run.arguments = {"-es", "-N", "-u", "NONE", "-i", "NONE", "-c", "set encoding=utf-8", "-S", w.dir.PathOf("run.vim")};
  run.working_directory = w.dir.path();
  run.environment = {{"HOME", w.dir.path()}, {"LANG", "C.UTF-8"}};
  run.timeout_seconds = 60;
  const RunResult vim = pc::testing::RunProgram(run);
  EXPECT_EQ(tests::LinesOf(w.dir.Read("out")),
            (std::vector<std::string>{"tab.txt 2 13 1 \xC3\xB8|\xC3\xB8", "tab.txt 2 15 1 bilx|bilx",
                                      "wide.txt 1 6 1 qqzx|qqzx", "wide.txt 1 11 1 e|e\xCC\x81",
                                      "wide.txt 1 13 1 bilx|bilx"}))
      << vim.stdout_bytes << vim.stderr_bytes;
}

// Emacs's compilation mode, as M-x compile fills its buffer (a line of its
// own first): each next-error puts point on the word, its column counted
// on screen.
TEST(QvdictPlacesTest, EmacssCompilationModeLandsOnEachWord) {
  ASSERT_FALSE(peer::FindProgram("emacs").empty()) << "scripts/ensure-deps.sh installs emacs-nox";
  Words w;
  // The two names are popped from the arguments so that Emacs does not go on to visit them as
  // files. Setting next-error-last-buffer makes first-error and next-error walk this buffer. The
  // loop has no exit of its own: the user-error raised past the last place ends it. current-column
  // counts from 0, hence the 1+, and the results, pushed in reverse, are turned round before
  // writing.
  w.dir.Write("run.el",
              "(require 'compile)\n"
              "(let ((list (pop command-line-args-left)) (file (pop command-line-args-left)) (out nil))\n"
              "  (with-current-buffer (get-buffer-create \"*qvdict*\")\n"
              "    (insert \"qvdict check --format=gnu\\n\")\n"
              "    (insert-file-contents list)\n"
              "    (compilation-mode)\n"
              "    (setq next-error-last-buffer (current-buffer)))\n"
              "  (condition-case nil\n"
              "      (progn (first-error)\n"
              "             (while t\n"
              "               (with-current-buffer (get-file-buffer (expand-file-name file))\n"
              "                 (push (format \"%d %d %s\" (line-number-at-pos) (1+ (current-column))\n"
              "                               (buffer-substring (point) (progn (skip-chars-forward \"^ \\t\\n\") (point))))\n"
              "                       out))\n"
              "               (next-error)))\n"
              "    (user-error nil))\n"
              "  (with-temp-file \"out\" (insert (mapconcat #'identity (nreverse out) \"\\n\") \"\\n\")))\n");
  // The text is taken from point up to the next blank, so the e comes with its combining mark
  // although qvdict lists the bare letter.
  const struct {
    const char* file;
    std::vector<std::string> landed;
  } cases[] = {{"tab.txt", {"2 13 \xC3\xB8", "2 15 bilx"}},
               {"wide.txt", {"1 6 qqzx", "1 11 e\xCC\x81", "1 13 bilx"}}};
  // A fresh Emacs per file, since the script looks for point only in the buffer of the one file it
  // is given.
  for (const auto& c : cases) {
    const RunResult listed = Qvdict(w.dir, {"check", "--format=gnu", "nb.lex", c.file});
    w.dir.Write("list", listed.stdout_bytes);
    pc::testing::RunSpec run;
    run.program = peer::FindProgram("emacs");
    run.arguments = {"--batch", "-Q", "-l", w.dir.PathOf("run.el"), "list", c.file};
    run.working_directory = w.dir.path();
    run.environment = {{"HOME", w.dir.path()}, {"LANG", "C.UTF-8"}};
    run.timeout_seconds = 60;
    const RunResult emacs = pc::testing::RunProgram(run);
    EXPECT_EQ(tests::LinesOf(w.dir.Read("out")), c.landed) << c.file << "\n" << emacs.stderr_bytes;
  }
}

}  // namespace

// Emacs checking with qvdict as a user sets it up (the settings the README
// gives): flyspell marks exactly the words `qvdict check` prints, by the
// pipe for a short text and by -l for one over 1,000 characters, in English
// and in Norwegian UTF-8 (a hyphenated word the dictionary holds, e-post,
// reaching the pipe whole and passing), and with only the program named
// (ISO-8859-1, the dictionary from $QVDICT_DICTIONARY); ispell-word offers
// qvdict's suggestions in qvdict's order. Skipped where Emacs is not
// installed.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "pc/testing/program_run.h"
#include "pc/testing/scratch_dir.h"
#include "tests/qvdict/qvdict_run.h"
#include "tests/qvdict/peer_programs.h"

namespace {

using pc::testing::RunResult;
using pc::testing::ScratchDir;

using qvdict_e2e::Qvdict;

std::vector<std::string> LinesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// A lisp string: backslashes and quotes escaped.
std::string Lisp(const std::string& text) {
  std::string out = "\"";
  for (const char c : text) {
    if (c == '\\' || c == '"') out += '\\';
    out += c;
  }
  return out + "\"";
}

struct EmacsRun {
  std::vector<std::string> marked;   // the words flyspell marked, in buffer order
  std::vector<std::string> offered;  // what ispell-word offered for the word asked about
  std::string arguments;             // how Emacs started qvdict, one start a line
};

// flyspell-buffer over the text, then ispell-word on the first appearance of
// `ask` (which ends before the text does). `program_only`: only
// ispell-program-name set, the dictionary named by $QVDICT_DICTIONARY.
EmacsRun RunEmacs(const ScratchDir& dir, const std::string& emacs, const std::string& dict,
                  const std::string& text, const std::string& ask, bool program_only) {
  dir.Write("text.txt", text);
  // A wrapper notes each start of qvdict, so the test sees the -l path taken.
  dir.Write("qvdict.sh", "#!/bin/sh\necho \"$*\" >> " + dir.PathOf("starts") + "\nexec " +
                             pc::testing::ProgramPath("qvdict") + " \"$@\"\n");
  dir.Chmod("qvdict.sh", 0755);
  dir.Write("starts", "");
  const std::string script =
      "(require 'ispell)\n(require 'flyspell)\n(require 'cl-lib)\n"
      // The settings the README gives.
      "(setq ispell-program-name " + Lisp(dir.PathOf("qvdict.sh")) + ")\n" +
      (program_only ? std::string()
                    : "(setq ispell-local-dictionary-alist\n"
                      "      '((\"qvdict\" \"[[:alpha:]]\" \"[^[:alpha:]]\" \"['\xE2\x80\x99-]\" t (\"-d\" " +
                          Lisp(dict) + ") nil utf-8)))\n"
                          "(setq ispell-dictionary \"qvdict\")\n") +
      "(setq flyspell-issue-message-flag nil)\n"
      "(let ((coding-system-for-read 'utf-8)) (find-file " + Lisp(dir.PathOf("text.txt")) + "))\n"
      "(flyspell-buffer)\n"
      "(defvar qv-report \"\")\n"
      "(dolist (o (sort (overlays-in (point-min) (point-max))\n"
      "                 (lambda (a b) (< (overlay-start a) (overlay-start b)))))\n"
      "  (when (memq (overlay-get o 'face) '(flyspell-incorrect flyspell-duplicate))\n"
      "    (setq qv-report (concat qv-report \"MARK \"\n"
      "                            (buffer-substring-no-properties (overlay-start o) (overlay-end o)) \"\\n\"))))\n"
      "(goto-char (point-min))\n"
      "(search-forward " + Lisp(ask) + ")\n"
      "(backward-char 1)\n"
      "(cl-letf (((symbol-function 'ispell-command-loop)\n"
      "           (lambda (miss _guess _word _start _end)\n"
      "             (setq qv-report (concat qv-report \"OFFER \" (mapconcat #'identity miss \"|\") \"\\n\"))\n"
      "             nil)))\n"
      "  (ispell-word))\n"
      "(let ((coding-system-for-write 'utf-8))\n"
      "  (with-temp-file " + Lisp(dir.PathOf("report")) + " (insert qv-report)))\n";
  dir.Write("run.el", script);
  pc::testing::RunSpec run;
  run.program = emacs;
  run.arguments = {"--batch", "-Q", "-l", dir.PathOf("run.el")};
  run.working_directory = dir.path();
  run.environment = {{"HOME", dir.path()}, {"XDG_CONFIG_HOME", dir.PathOf("config")}, {"LANG", "C.UTF-8"}};
  if (program_only) run.environment.emplace_back("QVDICT_DICTIONARY", dict);
  run.timeout_seconds = 120;
  const RunResult r = pc::testing::RunProgram(run);
  EXPECT_EQ(r.exit_code, 0) << r.stderr_bytes;
  EmacsRun result;
  for (const std::string& line : LinesOf(dir.Read("report"))) {
    if (line.rfind("MARK ", 0) == 0) result.marked.push_back(line.substr(5));
    if (line.rfind("OFFER ", 0) == 0) {
      std::istringstream offers(line.substr(6));
      for (std::string s; std::getline(offers, s, '|');) result.offered.push_back(s);
    }
  }
  result.arguments = dir.Read("starts");
  return result;
}

// What `qvdict suggest` gives for the word, in its order.
std::vector<std::string> Suggestions(const ScratchDir& dir, const std::string& dict, const std::string& word) {
  const RunResult r = Qvdict(dir, {"suggest", dict, word});
  std::vector<std::string> out;
  std::istringstream in(r.stdout_bytes.substr(word.size() + 2));
  for (std::string s; std::getline(in, s, ',');) {
    while (!s.empty() && (s.front() == ' ')) s.erase(0, 1);
    while (!s.empty() && (s.back() == '\n')) s.pop_back();
    out.push_back(s);
  }
  return out;
}

const char kEnglish[] =
    "the\nquick\nbrown\nfox\njumps\nover\nlazy\ndog\nhello\nworld\nthis\nis\na\ntest\nwith\nsome\nwords\n"
    "don't\nstop\nit's\nfine\ntext\nand\nof\nin\nto\nlong\nline\nhere\nmore\nthan\none\n";
const char kNorwegian[] =
    "vi\nspiser\nbl\xC3\xA5" "b\xC3\xA6rsyltet\xC3\xB8y\np\xC3\xA5\nbr\xC3\xB8" "d\ner\nog\ns\xC3\xB8t\nr\xC3\xB8" "d\n"
    "hvit\ni\n\xC3\xA5r\nskj\xC3\xA6rg\xC3\xA5rden\n\xC3\xB8l\nsend\nmeg\nen\ne-post\nom\n";

// Over 1,000 characters, no word twice in a row (flyspell marks a repeat).
std::string LongEnglishText() {
  const std::vector<std::string> words = {"the", "quick", "brown", "fox", "jumps", "over", "lazy", "dog",
                                          "hello", "world", "this", "is", "a", "test", "with", "some", "words"};
  const std::vector<std::string> wrong = {"quikc", "wrld", "tezt", "ovr", "helo"};
  std::string text;
  std::string last;
  for (std::size_t i = 0; text.size() < 1500; ++i) {
    std::string w = i % 9 == 4 ? wrong[(i / 9) % wrong.size()] : words[(i * 7) % words.size()];
    if (w == last) w = "more";
    text += w + (i % 10 == 9 ? "\n" : " ");
    last = w;
  }
  return text + "\n";
}

TEST(QvdictEmacsTest, FlyspellMarksWhatCheckPrintsAndIspellWordOffersQvdictsSuggestions) {
  const std::string emacs = peer::FindProgram("emacs");
  if (emacs.empty()) GTEST_SKIP() << "Emacs is not installed (scripts/ensure-deps.sh installs emacs-nox)";
  ScratchDir dir;
  dir.Write("en.txt", kEnglish);
  dir.Write("nb.txt", kNorwegian);
  ASSERT_EQ(Qvdict(dir, {"add", "EN.LEX", "en.txt"}).exit_code, 0);
  ASSERT_EQ(Qvdict(dir, {"add", "NB.LEX", "nb.txt"}).exit_code, 0);
  struct Case {
    const char* what;
    std::string dict, text, ask;
    bool by_list;  // long enough for flyspell to take the -l path
    bool program_only = false;
  };
  const Case cases[] = {
      {"English, a few lines", "EN.LEX",
       "The quikc brown fox jumps ovr the lazy dog.\nHello wrld, this is a tezt with some words.\n"
       "Don't stop; it's a fine text.\n",
       "quikc", false},
      {"English over 1,000 characters", "EN.LEX", LongEnglishText(), "wrld", true},
      {"Norwegian in UTF-8", "NB.LEX",
       "Vi spiser bl\xC3\xA5" "b\xC3\xA6rsyltet\xC3\xB8i p\xC3\xA5 br\xC3\xB8" "d.\n\xC3\x98let er godt og s\xC3\xB8tt.\n"
       "Skj\xC3\xA6rg\xC3\xA5rden er r\xC3\xB8" "d og hvit i \xC3\xA5r.\nSend meg en e-post om \xC3\xB8let.\n",
       "bl\xC3\xA5" "b\xC3\xA6rsyltet\xC3\xB8i", false},
      {"English, only the program set (ISO-8859-1, the dictionary from the environment)", "EN.LEX",
       "The quikc brown fox jumps ovr the lazy dog.\nHello wrld, this is a tezt.\n", "wrld", false, true},
  };
  for (const Case& c : cases) {
    dir.Write("check.txt", c.text);
    const RunResult check = Qvdict(dir, {"check", c.dict, "check.txt"});
    ASSERT_EQ(check.exit_code, 1) << c.what;
    const EmacsRun run = RunEmacs(dir, emacs, dir.PathOf(c.dict), c.text, c.ask, c.program_only);
    EXPECT_EQ(run.marked, LinesOf(check.stdout_bytes)) << c.what;
    const std::vector<std::string> suggested = Suggestions(dir, c.dict, c.ask);
    EXPECT_FALSE(suggested.empty()) << c.what;
    EXPECT_EQ(run.offered, suggested) << c.what;
    EXPECT_EQ(run.arguments.find("-l") != std::string::npos, c.by_list) << c.what << "\n" << run.arguments;
  }
}

}  // namespace

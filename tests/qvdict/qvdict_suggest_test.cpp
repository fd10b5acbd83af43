// qvdict suggest and check --suggest as a user meets them: the real program
// on a small dictionary it made itself.
#include <gtest/gtest.h>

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

// English and Norwegian words (UTF-8), one dictionary.
struct Small {
  ScratchDir dir;
  // EXPECT, since a gtest ASSERT returns from its function and cannot stand in a constructor. A
  // failed add is recorded and the test goes on, so look here first when later answers differ.
  Small() {
    // The literal is split before the second b of the Norwegian word because a hex escape takes in
    // the hex digits that follow it: in \xA5b the letter would become part of the number.
    dir.Write("w.txt", "receive\nrelieve\ndeceive\nthe\nthen\nhello\nworld\nbl\xC3\xA5" "b\xC3\xA6r\nogs\xC3\xA5\nikke\ndon't\n");
    EXPECT_EQ(Qvdict(dir, {"add", "t.lex", "w.txt"}).exit_code, 0);
  }
};

struct Case {
  std::vector<std::string> arguments;
  std::string input;
  std::string out;
  int exit_code;
};

TEST(QvdictSuggestTest, CorrectionsInTheCaseOfTheTypedWordAndTheExitCodes) {
  Small s;
  // One word that is not in the dictionary makes the exit code 1, even beside correct ones. For 0
  // each word must be found, or there is no word at all, as in the last row.
  const Case cases[] = {
      {{"suggest", "t.lex", "recieve", "Recieve", "RECIEVE", "hello"},
       "",
       "recieve: receive, relieve, deceive\nRecieve: Receive, Relieve, Deceive\nRECIEVE: RECEIVE, RELIEVE, "
       "DECEIVE\nhello: correct\n",
       1},
      {{"suggest", "t.lex", "hello", "World", "DON'T"}, "", "hello: correct\nWorld: correct\nDON'T: correct\n", 0},
      {{"suggest", "--count", "1", "t.lex", "recieve"}, "", "recieve: receive\n", 1},
      // Norwegian letters: UTF-8 by default, the stored bytes on request.
      {{"suggest", "t.lex", "ogsa", "Bl\xC3\xA5" "b\xC3\xA6rr"},
       "",
       "ogsa: ogs\xC3\xA5\nBl\xC3\xA5" "b\xC3\xA6rr: Bl\xC3\xA5" "b\xC3\xA6r\n",
       1},
      {{"suggest", "--encoding", "cp865", "t.lex", "OGSA"}, "", "OGSA: OGS\x8F\n", 1},
      {{"suggest", "--from", "cp865", "t.lex", "ikek"}, "", "ikek: ikke\n", 1},
      // Nothing near: the word alone. A word longer than a dictionary word
      // can be is weighed by the part the dictionary could hold.
      {{"suggest", "t.lex", "xqzvwk"}, "", "xqzvwk:\n", 1},
      {{"suggest", "t.lex", std::string(60, 'a')}, "", std::string(60, 'a') + ":\n", 1},
      // Words on standard input, one a line, split as check splits text.
      {{"suggest", "t.lex"}, "recieve\nTeh\n\nwrold, helo\n", "recieve: receive, relieve, deceive\nTeh: The\nwrold: world\nhelo: hello\n", 1},
      {{"suggest", "t.lex"}, "hello\n", "hello: correct\n", 0},
      {{"suggest", "t.lex"}, "", "", 0},
  };
  for (const Case& c : cases) {
    const RunResult r = Qvdict(s.dir, c.arguments, c.input);
    // The label is the last argument. Rows that read standard input end in t.lex and share it, so
    // tell them apart by the output.
    EXPECT_EQ(r.stdout_bytes, c.out) << c.arguments.back();
    EXPECT_EQ(r.exit_code, c.exit_code) << c.arguments.back();
    // Exit code 1 is an answer, not an error: nothing may go to standard error with it.
    EXPECT_EQ(r.stderr_bytes, "");
  }
}

TEST(QvdictSuggestTest, CheckFollowsEachMissingWordWithItsCorrections) {
  Small s;
  // teh comes twice. Plain check gives a line for each occurrence; --count gives one line with 2
  // in front, the highest count first, and the words counted once keep their order in the text: I,
  // recieve, END.
  s.dir.Write("text.txt", "I recieve teh world.\nteh END\n");
  const Case cases[] = {
      {{"check", "--suggest", "t.lex", "text.txt"}, "", "I:\nrecieve: receive, relieve, deceive\nteh: the\nteh: the\nEND:\n", 1},
      {{"check", "--suggest", "--count", "t.lex", "text.txt"}, "", "2 teh: the\n1 I:\n1 recieve: receive, relieve, deceive\n1 END:\n", 1},
      {{"check", "--suggest", "t.lex"}, "ogsa hello\n", "ogsa: ogs\xC3\xA5\n", 1},
      {{"check", "--suggest", "--encoding", "cp865", "t.lex"}, "Ogsa\n", "Ogsa: Ogs\x86\n", 1},
      {{"check", "--suggest", "t.lex"}, "hello world\n", "", 0},
  };
  for (const Case& c : cases) {
    const RunResult r = Qvdict(s.dir, c.arguments, c.input);
    EXPECT_EQ(r.stdout_bytes, c.out) << c.arguments.back();
    EXPECT_EQ(r.exit_code, c.exit_code) << c.arguments.back();
  }
}

TEST(QvdictSuggestTest, ADictionaryThatCannotBeReadWhollyIsAnErrorNotAnAnswer) {
  Small s;
  const std::string good = s.dir.Read("t.lex");
  // Three bytes off the end leave a file that still starts as a dictionary, unlike w.txt, which is
  // refused as not being one.
  s.dir.Write("cut.lex", good.substr(0, good.size() - 3));
  // The message is a part to be found in standard error, so the offset after "damaged at offset"
  // is left open.
  const struct {
    std::vector<std::string> arguments;
    std::string message;
  } cases[] = {
      {{"suggest", "cut.lex", "recieve"}, "qvdict: cut.lex: damaged at offset"},
      {{"check", "--suggest", "cut.lex", "-"}, "qvdict: cut.lex: damaged at offset"},
      {{"suggest", "w.txt", "recieve"}, "qvdict: w.txt: not a main dictionary\n"},
      {{"suggest", "none.lex", "recieve"}, "qvdict: none.lex: No such file or directory\n"},
      {{"suggest", "--count", "0", "t.lex", "recieve"}, "--count"},
  };
  for (const auto& c : cases) {
    const RunResult r = Qvdict(s.dir, c.arguments, "recieve\n");
    EXPECT_EQ(r.exit_code, 2) << c.arguments[1];
    // No answer may come out ahead of the error. Exit code 2 sets this apart from the 1 of a word
    // not found.
    EXPECT_EQ(r.stdout_bytes, "") << c.arguments[1];
    EXPECT_NE(r.stderr_bytes.find(c.message), std::string::npos) << r.stderr_bytes;
  }
}

}  // namespace

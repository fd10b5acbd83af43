/*
 * Feeds IspellSession the lines an editor would send and compares the whole output, byte for byte.
 * A small fixed dictionary takes the place of the main one, so the expected suggestions and
 * offsets can be worked out by hand. In the table test each case has its own session and personal
 * list, while the lines within a case share them, so commands sent first shape the answers to
 * later lines. A second test follows added words into the saved file and back into the checking.
 */
#include "ispell_pipe/ispell_session.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "pc/testing/scratch_dir.h"

namespace dictionary_tool {
namespace {

using dictionary_change::Encoding;

// A dictionary of a few words (code page 865, folded) and suggestions for
// some misspellings.
PipeDictionary SmallDictionary() {
  // Where a hex escape is followed by the letter b, that letter is written as \x62 or the literal
  // is split, since b is itself a hex digit and would be taken into the escape.
  static const std::set<std::string> words = {"the", "hello", "world", "caret", "line", "bl\x86\x62\x91r",
                                              "s\x9Bt", "don't"};
  // Keys are the words as the text spells them, not folded: "Wrold" has suggestions here and
  // "wrold" would have none.
  static const std::map<std::string, std::vector<std::string>> suggestions = {
      {"teh", {"the", "tech"}},
      {"blabar", {"bl\x86" "b\x91r"}},
      {"Wrold", {"world"}},
      {"fnord", {"f\x9F" "nord"}},  // a letter ISO-8859-1 lacks: left out there
  };
  PipeDictionary d;
  // Both lambdas use the static tables without a capture, so they stay valid after this function
  // returns. The language is left null, for which the session's constructor takes English.
  d.holds = [](std::string_view folded) { return words.count(std::string(folded)) != 0; };
  d.suggest = [](std::string_view word) {
    const auto it = suggestions.find(std::string(word));
    // An empty list leads to the "#" form of the answer, as for "xyzzy".
    return it == suggestions.end() ? std::vector<std::string>{} : it->second;
  };
  return d;
}

// One conversation: `lines` go in order to one session and `answer` is everything it printed for
// them together. Without a named encoding, the encoding is settled line by line.
struct Case {
  const char* what;
  std::vector<std::string> lines;
  std::string answer;
  std::optional<Encoding> named = std::nullopt;
  OffsetUnit offsets = OffsetUnit::kCharacters;
};

// In "^caret line teh" the caret is character 0, "caret" starts at 1, "line" at 7 and "teh" at 12.
// Counted in bytes, each two-byte letter before a word moves it one further: "teh" after the caret
// and the UTF-8 word is at 8 in characters and at 10 in bytes.
TEST(IspellSessionTest, AnswersLinesAsTheProtocolAsks) {
  const Case cases[] = {
      {"a correct and a misspelt word", {"hello teh"}, "*\n& teh 2 6: the, tech\n\n"},
      {"no suggestion", {"xyzzy world"}, "# xyzzy 0\n*\n\n"},
      {"an empty line is text without words", {""}, "\n"},
      {"the caret counts in the offset", {"^caret line teh"}, "*\n*\n& teh 2 12: the, tech\n\n"},
      {"a caret before a command character makes it text", {"^*teh"}, "& teh 2 2: the, tech\n\n"},
      {"offsets in characters of a UTF-8 line, the answer in UTF-8",
       {"^bl\xC3\xA5" "b\xC3\xA6r teh blabar"},
       "*\n& teh 2 8: the, tech\n& blabar 1 12: bl\xC3\xA5" "b\xC3\xA6r\n\n"},
      {"a line that is no UTF-8 is ISO-8859-1 and answered in it",
       {"bl\xE5" "b\xE6r blabar s\xF8t fnord"},
       "*\n& blabar 1 7: bl\xE5" "b\xE6r\n*\n# fnord 18\n\n"},
      {"the same word in UTF-8 keeps its suggestion", {"fnord"}, "& fnord 1 0: f\xC6\x92nord\n\n"},
      {"other punctuation first is text", {"?x (teh"}, "# x 1\n& teh 2 4: the, tech\n\n"},
      {"the case of the text is kept, the word found folded", {"Hello Wrold"}, "*\n& Wrold 1 6: world\n\n"},
      {"apostrophes inside a word, typographic too", {"don't don\xE2\x80\x99t"}, "*\n*\n\n"},
      {"terse mode drops the lines of correct words", {"!", "hello teh", "%", "hello"},
       "& teh 2 6: the, tech\n\n*\n\n"},
      {"words accepted for the run and added to the personal list",
       {"@xyzzy", "*Fnord", "&QUUX", "xyzzy fnord quux"}, "*\n*\n*\n\n"},
      {"every command prints nothing", {"*", "&", "@", "!", "%", "+", "-", "~tex", "~nroff", "#", "+ teh", "- x"}, ""},
      {"a NUL byte", {std::string("teh\0x", 5), "teh"}, "Error: a line holding a NUL byte is not checked\n\n"
                                                        "& teh 2 0: the, tech\n\n"},
      {"invalid UTF-8 where UTF-8 was named", {"bl\xE5" "b\xE6r", "s\xC3\xB8t"},
       "Error: a line that is not valid UTF-8 is not checked\n\n*\n\n", Encoding::kUtf8},
      {"ISO-8859-1 named: the two bytes of a UTF-8 letter are no letters there", {"s\xC3\xB8t"}, "# s 0\n# t 3\n\n", Encoding::kLatin1},
      {"code page 865 named", {"bl\x86" "b\x91r blabar"}, "*\n& blabar 1 7: bl\x86" "b\x91r\n\n",
       Encoding::kCodePage865},
      {"offsets in bytes of a UTF-8 line, the caret one of them",
       {"^bl\xC3\xA5" "b\xC3\xA6r teh blabar", "s\xC3\xB8t s\xC3\xB8t hello teh"},
       "*\n& teh 2 10: the, tech\n& blabar 1 14: bl\xC3\xA5" "b\xC3\xA6r\n\n*\n*\n*\n& teh 2 16: the, tech\n\n",
       std::nullopt, OffsetUnit::kBytes},
      {"offsets in bytes of an ISO-8859-1 line are its characters",
       {"bl\xE5" "b\xE6r blabar"}, "*\n& blabar 1 7: bl\xE5" "b\xE6r\n\n", std::nullopt, OffsetUnit::kBytes},
  };
  for (const Case& c : cases) {
    pc::testing::ScratchDir dir;
    // Declared before the session, which holds a reference to it, so it is destroyed after it.
    PersonalList personal;
    ASSERT_FALSE(personal.Load(dir.PathOf("personal.words")));
    IspellSession session(SmallDictionary(), personal, c.named, c.offsets);
    std::string out;
    // The answers run together in one string, so a command that printed even an empty line would
    // fail the comparison.
    for (const std::string& line : c.lines) session.Answer(line, out);
    EXPECT_EQ(out, c.answer) << c.what;
  }
}

TEST(IspellSessionTest, SavesThePersonalListAtHashAndListsMisspeltWords) {
  pc::testing::ScratchDir dir;
  PersonalList personal;
  // The directory "sub" does not exist yet; loading must accept that, and the save must create it.
  ASSERT_FALSE(personal.Load(dir.PathOf("sub/personal.words")));
  IspellSession session(SmallDictionary(), personal, std::nullopt);
  std::string out;
  // One word for each way of adding: "*" keeps the case, "&" lowers it, the Æ included, and "@"
  // must not reach the file.
  for (const char* line : {"*Fnord", "&QU\xC3\x86X", "@xyzzy"}) session.Answer(line, out);
  EXPECT_FALSE(dir.Exists("sub"));  // nothing written before "#"
  session.Answer("#", out);
  EXPECT_EQ(out, "");
  EXPECT_EQ(session.SaveFailure(), 0);
  EXPECT_EQ(dir.Read("sub/personal.words"), "Fnord\nqu\xC3\xA6x\n");
  // The line is ISO-8859-1 while the list was saved as UTF-8, yet the added word is recognised.
  // The accepted "xyzzy" still counts after the save.
  session.ListMisspelt("hello teh fnord xyzzy qu\xE6x wrold", out);
  EXPECT_EQ(out, "teh\nwrold\n");
}

TEST(IspellSessionTest, OverlongLineAnswer) {
  std::string out;
  // Needs no session, as the answer depends on no state; 65536 is kMaxPipeLine, 64 * 1024.
  IspellSession::AnswerOverlong(out);
  EXPECT_EQ(out, "Error: a line over 65536 bytes is not checked\n\n");
}

}  // namespace
}  // namespace dictionary_tool

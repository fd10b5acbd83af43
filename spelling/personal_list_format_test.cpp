/*
 * Checks the text format of a personal word list on three levels: a single line read as a word
 * with its wrong mark, a whole file split into lines, and a list rewritten under a set of changes.
 * Reading and writing are held against each other, so what ListLineOf writes must come back from
 * ReadListLine as the same word and mark. The rewrite cases pass the result of SplitListLines
 * straight to RewrittenList and compare whole files, so a changed line end fails too.
 */
#include "spelling/personal_list_format.h"

#include <gtest/gtest.h>

#include <cctype>

namespace dictionary_tool {
namespace {

TEST(PersonalListFormatTest, ReadsTheWordOfEachLine) {
  struct Case {
    std::string_view line;
    std::string word;
    bool wrong;
  };
  // Some literals are split after a hex escape because the next letter is itself a hex digit:
  // "\xA5b" would be taken as one escape.
  const Case cases[] = {
      {"word", "word", false},
      {"bl\xC3\xA5" "b\xC3\xA6r", "bl\xC3\xA5" "b\xC3\xA6r", false},
      {"badword/!", "badword", true},
      {"Word/=", "Word", false},           // other flags passed over
      {"rare/?", "rare", false},
      {"word/=!", "word", true},           // "!" among other flags
      {"colour/2", "colour", false},       // a region
      {"and\\/or", "and/or", false},       // an escaped slash is part of the word
      {"and\\/or/!", "and/or", true},
      {"back\\slash", "back\\slash", false},  // a backslash before anything else stays
      {"# a comment", "", false},
      {"#badword/!", "", false},
      {"", "", false},
      {"/encoding=utf-8", "", false},      // Vim's settings lines hold no word
      {"/!", "", false},
      {"trailing \t ", "trailing", false},  // blanks at the end count for nothing
      {"spaced /!", "spaced", true},        // before the flags too
      {"word\r", "word", false},
      {" lead", " lead", false},
      {"tab\tinside", "", false},          // a control byte: no word
      {std::string_view("a\x1A" "b"), "", false},
      {"New York", "New York", false},
  };
  for (const Case& c : cases) {
    const ListWord w = ReadListLine(c.line);
    EXPECT_EQ(w.word, c.word) << c.line;
    EXPECT_EQ(w.wrong, c.wrong) << c.line;
  }
}

TEST(PersonalListFormatTest, SplitsLinesKeepingTheirEndsAndDropsNulBytesAtTheEnd) {
  const ListLines list = SplitListLines("one\r\ntwo\n\n# c\nlast");
  // The blank line and the comment count as lines too, though they hold no word. A wrong count
  // stops the test before the indexes below run past the end.
  ASSERT_EQ(list.lines.size(), 5u);
  EXPECT_EQ(list.lines[0].text, "one");
  EXPECT_EQ(list.lines[0].end, "\r\n");
  EXPECT_EQ(list.lines[1].end, "\n");
  EXPECT_EQ(list.lines[2].word.word, "");
  EXPECT_EQ(list.lines[3].word.word, "");
  EXPECT_EQ(list.lines[4].text, "last");
  EXPECT_EQ(list.lines[4].end, "");
  EXPECT_EQ(list.dropped_nuls, 0u);

  // The length is given because a plain literal would end at its first NUL: 8 bytes of text and 3
  // NULs make 11.
  const std::string cut_bytes("one\ntwo\n\0\0\0", 11);  // the lines are views into it
  const ListLines cut = SplitListLines(cut_bytes);
  EXPECT_EQ(cut.dropped_nuls, 3u);
  EXPECT_EQ(cut.kept, "one\ntwo\n");
  EXPECT_FALSE(cut.nul_at);
  EXPECT_EQ(cut.lines.size(), 2u);

  // One NUL stands at offset 3, inside the text, and one at the very end. Only the last is
  // dropped; the other is reported.
  const std::string damaged_bytes("one\0two\n\0", 9);
  const ListLines damaged = SplitListLines(damaged_bytes);
  ASSERT_TRUE(damaged.nul_at);
  EXPECT_EQ(*damaged.nul_at, 3u);
  EXPECT_EQ(damaged.dropped_nuls, 1u);
}

TEST(PersonalListFormatTest, WritesLinesThatReadBackAsTheWord) {
  for (const std::string word : {"word", "and/or", "a\\/b", "back\\", "New York", "x/y/z"}) {
    for (const bool wrong : {false, true}) {
      const std::string line = ListLineOf(word, wrong);
      // Appending the flag to "back\" would give "back\/!", where "\/" reads as an escaped slash,
      // so no line is written.
      if (wrong && word.back() == '\\') {
        EXPECT_EQ(line, "") << word;
        continue;
      }
      const ListWord back = ReadListLine(line);
      EXPECT_EQ(back.word, word) << line;
      EXPECT_EQ(back.wrong, wrong) << line;
    }
  }
  EXPECT_EQ(ListLineOf("and/or", true), "and\\/or/!");
  // Read back, these would be no word, a comment, a word short of its last blank, and a line
  // refused for its control byte.
  for (const std::string_view none : {"", "#tag", "blank ", "tab\there"}) EXPECT_EQ(ListLineOf(none, false), "") << none;
}

std::string Lower(std::string_view word) {
  std::string s(word);
  // tolower is undefined for negative values, which a plain char above 0x7F may be.
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

TEST(PersonalListFormatTest, RewriteKeepsEveryLineItDoesNotChangeByteForByte) {
  struct Case {
    const char* what;
    std::string before;
    std::vector<ListChange> changes;
    std::string after;
  };
  // The last field is the folded word, made by the same Lower the rewrite is given below, so that
  // "Teh" meets the line "teh/!".
  const auto good = [](const char* w) { return ListChange{w, false, Lower(w)}; };
  const auto bad = [](const char* w) { return ListChange{w, true, Lower(w)}; };
  // In the case where the last change counts, "zork" is asked for as correct, then as wrong: one
  // line "zork/!" results, ahead of "quux". Where both lines exist, nothing is appended, since the
  // wanted one is already there.
  const Case cases[] = {
      {"appended after comments, flags and CR LF kept", "# mine\r\nWord/=\r\n  odd line\r\n", {good("new")},
       "# mine\r\nWord/=\r\n  odd line\r\nnew\r\n"},
      {"a last line without its end gets one", "one\ntwo", {good("three")}, "one\ntwo\nthree\n"},
      {"a word there already, in another case", "Fnord\n", {good("fnord")}, "Fnord\n"},
      {"a correct word marked wrong: the line becomes a comment", "x\nteh\ny\n", {bad("teh")},
       "x\n#teh\ny\nteh/!\n"},
      {"a wrong word taken as correct", "teh/!\n", {good("Teh")}, "#teh/!\nTeh\n"},
      {"both lines there: the opposite one goes", "teh\nteh/!\n", {good("teh")}, "teh\n#teh/!\n"},
      {"the last change counts", "", {good("zork"), bad("zork"), good("quux")}, "zork/!\nquux\n"},
      {"a slash written escaped", "", {good("and/or")}, "and\\/or\n"},
      {"a word no line can hold is left out", "a\n", {good("#no")}, "a\n"},
      {"a first list", "", {good("one"), good("two")}, "one\ntwo\n"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RewrittenList(SplitListLines(c.before), c.changes, [](std::string_view w) { return Lower(w); }),
              c.after)
        << c.what;
  }
}

}  // namespace
}  // namespace dictionary_tool

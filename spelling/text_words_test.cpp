#include "spelling/text_words.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace dictionary_tool {
namespace {

using dictionary_change::Encoding;
using Words = std::vector<std::pair<std::string, std::string>>;

Words Of(const std::string& text, Encoding encoding) {
  Words words;
  ForEachTextWord(text, encoding, [&](std::string_view as_written, std::string_view cp865) {
    words.emplace_back(as_written, cp865);
  });
  return words;
}

TEST(TextWordsTest, RunsOfLettersWithApostrophesAndHyphensBetweenLetters) {
  EXPECT_EQ(Of("Don't stop-2day 42 'quoted' rock'n'roll x1 o' e-post -dash- a--b", Encoding::kCodePage865),
            (Words{{"Don't", "Don't"}, {"quoted", "quoted"}, {"rock'n'roll", "rock'n'roll"}, {"o", "o"},
                   {"e-post", "e-post"}, {"dash", "dash"}, {"a", "a"}, {"b", "b"}}));
  // Code page 865 letters, and the signs beside them that are none.
  EXPECT_EQ(Of("bl\x86" "b\x91r \x9D" "l \x9C" "5 stra\xE1" "e", Encoding::kCodePage865),
            (Words{{"bl\x86" "b\x91r", "bl\x86" "b\x91r"}, {"\x9Dl", "\x9Dl"}, {"stra\xE1" "e", "stra\xE1" "e"}}));
}

// Tokens that are no words are passed over whole; the words beside them
// are not.
TEST(TextWordsTest, TokensThatAreNoWordsArePassedOver) {
  const std::string longest(50, 'a'), too_long(51, 'b');
  struct Case {
    std::string text;
    Words words;
  };
  const std::vector<Case> cases = {
      {"uint32 9x11 C4 2BSD 00URL 0x1F 3rd COVID-19 word", {{"word", "word"}}},
      {"see https://example.com/a-b?x=1 and www.example.no, ok", {{"see", "see"}, {"and", "and"}, {"ok", "ok"}}},
      {"mail <ola.nordmann@example.no> or mailto:x", {{"mail", "mail"}, {"or", "or"}}},
      {"in /usr/share/dict, ~/notes ./run ../up C:\\Temp\\x src/main.cpp here",
       {{"in", "in"}, {"here", "here"}}},
      // Not paths: a slash between words, a sentence's last word.
      {"and/or he/she. end:", {{"and", "and"}, {"or", "or"}, {"he", "he"}, {"she", "she"}, {"end", "end"}}},
      {longest + " " + too_long + " " + too_long + "-x x-" + too_long + " e-" + longest,
       {{longest, longest}, {"e-" + longest, "e-" + longest}}},
  };
  for (const Case& c : cases) EXPECT_EQ(Of(c.text, Encoding::kUtf8), c.words) << c.text;
}

// A run of letters longer than any word, cut where WordSafeCut allows, is
// passed over up to its end in every piece, and the words after it stay.
TEST(TextWordsTest, AnEndlessRunOfLettersIsLetGoPieceByPiece) {
  const std::string text = std::string(3 * kLongestHeldRun, 'a') + "\xC3\xB8" + std::string(kLongestHeldRun, 'b') + " ord";
  Words words;
  bool inside = false;
  std::string_view rest = text;
  std::size_t pieces = 0;
  while (!rest.empty()) {
    // Blocks of a little more than the run held: each is cut.
    std::string_view block = rest.substr(0, kLongestHeldRun + 17);
    bool goes_on = false;
    std::size_t cut = block.size() == rest.size() ? block.size() : WordSafeCut(block, &goes_on);
    ASSERT_GT(cut, 0U);
    ForEachTextWord(block.substr(0, cut), Encoding::kUtf8,
                    [&](std::string_view w, std::string_view cp) { words.emplace_back(w, cp); }, inside);
    inside = goes_on;
    rest.remove_prefix(cut);
    ++pieces;
  }
  EXPECT_GE(pieces, 4U);
  EXPECT_EQ(words, (Words{{"ord", "ord"}}));
}

TEST(TextWordsTest, Utf8TextsGiveTheirBytesAndTheCodePage865Form) {
  // The typographic apostrophe belongs to the word and reads as '; a letter
  // code page 865 lacks (Greek lambda) ends a word like any other sign.
  EXPECT_EQ(Of("Bl\xC3\xA5" "b\xC3\xA6r don\xE2\x80\x99t a\xCE\xBB" "b \xE2\x80\x99x", Encoding::kUtf8),
            (Words{{"Bl\xC3\xA5" "b\xC3\xA6r", "Bl\x86" "b\x91r"}, {"don\xE2\x80\x99t", "don't"}, {"a", "a"}, {"b", "b"},
                   {"x", "x"}}));
  EXPECT_EQ(Of("caf\xE9!", Encoding::kLatin1), (Words{{"caf\xE9", "caf\x82"}}));
  EXPECT_TRUE(Of("\xC3 \xFF\xFE", Encoding::kUtf8).empty());  // not UTF-8 after all: no letters
}

Words OfByDecoding(const std::string& text, Encoding encoding) {
  Words words;
  ForEachTextWordByDecoding(text, encoding, [&](std::string_view as_written, std::string_view cp865) {
    words.emplace_back(as_written, cp865);
  });
  return words;
}

// Texts that mix ASCII with every kind of character after it: the words
// are those the decoding of every character gives, and those of the text
// read in pieces cut where WordSafeCut allows.
TEST(TextWordsTest, AsciiTakenAsItStandsAndTextsReadInPiecesGiveTheSameWords) {
  const std::string texts[] = {
      "Bl\xC3\xA5" "b\xC3\xA6r don\xE2\x80\x99t a\xCE\xBB" "b \xE2\x80\x99x rock'n'roll x1 'q' o'",
      "caf\xE9 na\xEFve \x86\x91\x9B" "a1 \xC3 \xFF\xFE it's 42 \xE2\x80 end'",
      "\x1A" "ab\x1A" "cd \xF0\x9F\x98\x80x y\xE1z",
  };
  for (const std::string& text : texts) {
    for (const Encoding encoding : {Encoding::kUtf8, Encoding::kLatin1, Encoding::kWindows1252, Encoding::kCodePage865}) {
      const Words whole = Of(text, encoding);
      EXPECT_EQ(whole, OfByDecoding(text, encoding)) << text;
      // Every place a block could end: the words before the cut and those
      // of the rest, read on from there.
      for (std::size_t end = 0; end <= text.size(); ++end) {
        const std::size_t cut = WordSafeCut(std::string_view(text).substr(0, end));
        ASSERT_LE(cut, end);
        Words pieces = Of(text.substr(0, cut), encoding);
        const Words rest = Of(text.substr(cut), encoding);
        pieces.insert(pieces.end(), rest.begin(), rest.end());
        EXPECT_EQ(pieces, whole) << text << " cut at " << cut;
      }
    }
  }
}

}  // namespace
}  // namespace dictionary_tool

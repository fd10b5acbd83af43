#include "dictionary_tool/text_words.h"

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

TEST(TextWordsTest, RunsOfLettersAndDigitsWithALetterAndApostrophesBetweenLetters) {
  EXPECT_EQ(Of("Don't stop-2day 42 'quoted' rock'n'roll x1 o'", Encoding::kCodePage865),
            (Words{{"Don't", "Don't"}, {"stop", "stop"}, {"2day", "2day"}, {"quoted", "quoted"},
                   {"rock'n'roll", "rock'n'roll"}, {"x1", "x1"}, {"o", "o"}}));
  // Code page 865 letters, and the signs beside them that are none.
  EXPECT_EQ(Of("bl\x86" "b\x91r \x9D" "l \x9C" "5 stra\xE1" "e", Encoding::kCodePage865),
            (Words{{"bl\x86" "b\x91r", "bl\x86" "b\x91r"}, {"\x9Dl", "\x9Dl"}, {"stra\xE1" "e", "stra\xE1" "e"}}));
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

}  // namespace
}  // namespace dictionary_tool

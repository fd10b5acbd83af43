#include "dictionary_change/word_normalisation.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace dictionary_change {
namespace {

TEST(ChangeWordsTest, LowerWordMapsPlainAndAccentedCapitals) {
  EXPECT_EQ(LowerWord("ApPLE-Z'"), "apple-z'");
  const std::string capitals = "\x80\x8E\x8F\x90\x92\x99\x9A\x9D\xA5";
  const std::string smalls = "\x87\x84\x86\x82\x91\x94\x81\x9B\xA4";
  EXPECT_EQ(LowerWord(capitals), smalls);
  // Everything else stays as it is, small accented letters included.
  for (int c = 0; c < 256; ++c) {
    if (c >= 'A' && c <= 'Z') continue;
    if (capitals.find(static_cast<char>(c)) != std::string::npos) continue;
    EXPECT_EQ(LowerChar(static_cast<char>(c)), static_cast<char>(c)) << c;
  }
}

TEST(ChangeWordsTest, StripBlanksRemovesBlanksAndControlCharactersAnywhere) {
  struct Case {
    std::string in, out;
  };
  const Case cases[] = {
      {"ice cream", "icecream"}, {"  word\t", "word"}, {"   ", ""}, {std::string("a\0b\x1f c\x21", 7), "abc!"},
      {"\xFF\x80", "\xFF\x80"},
  };
  for (Case c : cases) {
    StripBlanksInPlace(c.in);
    EXPECT_EQ(c.in, c.out);
  }
}

TEST(ChangeWordsTest, StripAndLowerInOnePassAndIntoOtherRoomIsStripThenLower) {
  // Every byte at every place of texts longer and shorter than eight bytes,
  // among small letters (kept as they are) and among capitals; then random
  // texts of few distinct bytes.
  auto check = [](const std::string& text) {
    std::string expected = text;
    StripBlanksInPlace(expected);
    LowerWordInPlace(expected);
    std::string got = text;
    StripAndLowerInPlace(got);
    ASSERT_EQ(got, expected) << ::testing::PrintToString(text);
    // The copying form, from bytes with nothing readable behind them (for
    // the address sanitizer) into room that holds other bytes before.
    const std::vector<char> exact(text.begin(), text.end());
    std::string room(text.size() + kNormaliseSlack, '#');
    bool ascii = false;
    const std::size_t length = StripAndLowerInto(std::string_view(exact.data(), exact.size()), room.data(), ascii);
    ASSERT_EQ(room.substr(0, length), expected) << ::testing::PrintToString(text);
    bool expected_ascii = true;
    for (const char c : text) expected_ascii = expected_ascii && static_cast<unsigned char>(c) < 0x80;
    ASSERT_EQ(ascii, expected_ascii) << ::testing::PrintToString(text);
    std::string by_bytes(text.size() + kNormaliseSlack, '#');
    ascii = !expected_ascii;
    const std::size_t bytes_length = StripAndLowerIntoByBytes(text, by_bytes.data(), ascii);
    ASSERT_EQ(by_bytes.substr(0, bytes_length), expected) << ::testing::PrintToString(text);
    ASSERT_EQ(ascii, expected_ascii) << ::testing::PrintToString(text);
  };
  for (const char* base : {"abcdefghijklmnopqrs", "ABCDEFGHIJKLMNOPQRS"}) {
    for (std::size_t length : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u, 9u, 15u, 16u, 17u, 19u}) {
      for (std::size_t at = 0; at < length; ++at) {
        for (int c = 0; c < 256; ++c) {
          std::string text(base, length);
          text[at] = static_cast<char>(c);
          check(text);
        }
      }
    }
  }
  std::mt19937 random(5);
  const char pool[] = {'a', 'z', 'A', 'Z', '@', '[', ' ', '!', '\x7f', '\x80', '\xA5', '\xFF', '\0', '\x1f', '`', '{'};
  for (int i = 0; i < 20000; ++i) {
    std::string text(random() % 40, ' ');
    for (char& c : text) c = pool[random() % sizeof pool];
    check(text);
  }
  check("");
  std::string empty;
  StripAndLowerInPlace(empty);
  EXPECT_EQ(empty, "");
}

}  // namespace
}  // namespace dictionary_change

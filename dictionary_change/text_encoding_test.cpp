#include "dictionary_change/text_encoding.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "pc/code_page_865.h"

namespace dictionary_change {
namespace {

TEST(TextEncodingTest, EachTextIsReadAsItsBytesShow) {
  // Many lines of UTF-8, and among them one that is not.
  std::string many;
  for (int i = 0; i < 2000; ++i) many += "bl\xC3\xA5" "b\xC3\xA6r" + std::to_string(i) + "\n";
  struct Case {
    std::string bytes;
    Encoding expected;
    bool ambiguous;
  };
  const Case cases[] = {
      {"bl\xC3\xA5" "b\xC3\xA6r\n", Encoding::kUtf8, false},
      {"\xEF\xBB\xBF" "apple\n", Encoding::kUtf8, false},  // a byte-order mark before ASCII only
      {"apple\nbanana\n", Encoding::kCodePage865, false},  // ASCII alone reads the same either way
      {"bl\x86" "b\x91r\n\x9Dl\n", Encoding::kCodePage865, false},
      {"bl\xE5" "b\xE6r\n\xF8l\n", Encoding::kLatin1, false},
      {"stra\xE1" "e\n", Encoding::kCodePage865, true},  // 0xE1: code page 865's sharp s, ISO-8859-1's a-acute
      {"don\x92t\ncaf\xE9\n", Encoding::kWindows1252, false},
      {"\x93" "caf\xE9\x94 na\xEFve\n", Encoding::kWindows1252, false},  // quotes that ISO-8859-1 lacks
      {many + "bl\xE5" "b\xE6r\n" + many, Encoding::kUtf8, false},  // one line of ISO-8859-1 spoils nothing
      {many + "bl\xC3", Encoding::kUtf8, false},                    // cut inside a character
      {"\xC3\xA5\x86", Encoding::kCodePage865, true},  // as many bytes that are no UTF-8 as characters
      {"\xC0\xAF", Encoding::kLatin1, false},           // overlong: no UTF-8, letters in ISO-8859-1 only
      {"\xED\xA0\x80", Encoding::kCodePage865, true},  // a surrogate
      {"\xF4\x90\x80\x80", Encoding::kCodePage865, false},  // past U+10FFFF
      {"\xF0\x9F\x98\x80", Encoding::kUtf8, false},
      {"\xC3\xA5\x1A\x86", Encoding::kUtf8, false},  // byte 26 ends the text
      {"", Encoding::kCodePage865, false},
  };
  for (const Case& c : cases) {
    const EncodingJudgement j = JudgeEncoding(c.bytes);
    EXPECT_EQ(j.encoding, c.expected) << ::testing::PrintToString(c.bytes.substr(0, 40));
    EXPECT_EQ(j.ambiguous, c.ambiguous) << ::testing::PrintToString(c.bytes.substr(0, 40));
    EXPECT_EQ(j.high_bytes, std::any_of(c.bytes.begin(), c.bytes.end(), [](char b) { return (b & 0x80) != 0; }));
  }
  EXPECT_EQ(DetectEncoding("\xC3\xA5\x1A\x86", false), Encoding::kCodePage865);
  // Fed in pieces that split a character.
  EncodingDetector pieces;
  pieces.Feed("bl\xC3");
  pieces.Feed("\xA5");
  EXPECT_EQ(pieces.Result(), Encoding::kUtf8);
}

// The steps over many ASCII bytes at once judge as feeding one byte at a
// time does: a telling byte (or sequence) at every place of a long text.
TEST(TextEncodingTest, WholeStepsJudgeAsSingleBytesDo) {
  const std::string tellers[] = {"\xC3\xA5", "\xC3", "\x86", "\x1A\x86", "\xE2\x82\xAC", "\xF0\x9F\x98", "\x1A"};
  for (const std::string& teller : tellers) {
    for (std::size_t at = 0; at < 100; ++at) {
      // After a character of UTF-8 in front, the end of the text decides too.
      for (const std::string front : {"", "\xC3\xA5"}) {
        std::string text(130, 'a');
        text.replace(at, teller.size(), teller);
        text = front + text;
        for (const bool stop : {true, false}) {
          EncodingDetector one_by_one(stop);
          for (const char c : text) one_by_one.Feed(std::string_view(&c, 1));
          EXPECT_EQ(DetectEncoding(text, stop), one_by_one.Result()) << ::testing::PrintToString(text);
        }
      }
    }
  }
}

TEST(TextEncodingTest, CharactersBecomeTheirCodePage865Bytes) {
  struct Case {
    std::string line;
    Encoding encoding;
    std::string out;
    bool all;
  };
  const Case cases[] = {
      {"bl\xC3\xA5" "b\xC3\xA6r", Encoding::kUtf8, "bl\x86" "b\x91r", true},
      {"\xC3\x98l \xC3\x85S \xC3\x9F", Encoding::kUtf8, "\x9Dl \x8FS \xE1", true},
      {"caf\xC3\xA9", Encoding::kLatin1, "caf\xC3\xA9", false},  // Latin-1 0xC3 is a capital A-tilde, absent
      {"\xE5\xE6\xF8", Encoding::kLatin1, "\x86\x91\x9B", true},
      {"\xE5\xE6\xF8", Encoding::kCodePage865, "\xE5\xE6\xF8", true},
      {"don\x92t caf\xE9 \x80", Encoding::kWindows1252, "don't caf\x82 \x80", false},  // no euro sign
      {"\x81", Encoding::kWindows1252, "\x81", false},  // a byte Windows-1252 leaves empty
      {"\xE2\x82\xAC", Encoding::kUtf8, "\xE2\x82\xAC", false},  // the euro sign
      {"\xE2\x98\xBA", Encoding::kUtf8, "\xE2\x98\xBA", false},  // a control byte's picture is no character
      {"a\tb", Encoding::kUtf8, "a\tb", true},
      {"\xC3", Encoding::kUtf8, "\xC3", false},  // forced UTF-8 on bytes that are not
  };
  for (const Case& c : cases) {
    std::string out;
    EXPECT_EQ(AppendCodePage865(c.line, c.encoding, 50, out), c.all) << ::testing::PrintToString(c.line);
    EXPECT_EQ(out, c.out) << ::testing::PrintToString(c.line);
  }
  // The cut counts characters, not bytes; what lies beyond it does not count.
  std::string line;
  for (int i = 0; i < 60; ++i) line += "\xC3\xB8";
  std::string out;
  EXPECT_TRUE(AppendCodePage865(line + "\xE2\x82\xAC", Encoding::kUtf8, 50, out));
  EXPECT_EQ(out, std::string(50, '\x9B'));
}

// The usual conversion (ASCII and two-byte forms by table) gives what the
// one through NextUtf8 and TextByteOf gives: every one- and two-byte
// sequence, and three-byte ones around the edges, in each encoding, at the
// cut and past it.
TEST(TextEncodingTest, TheTablePathConvertsAsTheCharacterPathDoes) {
  std::vector<std::string> pieces;
  for (int a = 0; a < 256; ++a) {
    pieces.push_back(std::string(1, static_cast<char>(a)));
    for (int b = 0x70; b < 0xC8; ++b) pieces.push_back(std::string{static_cast<char>(a), static_cast<char>(b)});
  }
  for (const char* three : {"â", "â¬", "à", "í ", "ï¿½", "â"})
    pieces.emplace_back(three);
  for (const Encoding encoding : {Encoding::kUtf8, Encoding::kLatin1, Encoding::kWindows1252, Encoding::kCodePage865}) {
    for (const std::string& piece : pieces) {
      for (const std::string& line : {piece, "ab" + piece + "c", std::string(49, 'x') + piece + "yz"}) {
        std::string usual, plain;
        const bool usual_all = AppendCodePage865(line, encoding, 50, usual);
        const bool plain_all = AppendCodePage865ByCharacters(line, encoding, 50, plain);
        ASSERT_EQ(usual, plain) << ::testing::PrintToString(line) << " " << static_cast<int>(encoding);
        ASSERT_EQ(usual_all, plain_all) << ::testing::PrintToString(line) << " " << static_cast<int>(encoding);
      }
    }
  }
}

TEST(TextEncodingTest, EveryHighByteComesBackFromTheCharacterItShows) {
  for (int b = 0x80; b <= 0xFF; ++b) {
    std::string utf8;
    pc::AppendUtf8(utf8, pc::GlyphOf(static_cast<std::uint8_t>(b)));
    std::string out;
    ASSERT_TRUE(AppendCodePage865(utf8, Encoding::kUtf8, 50, out)) << b;
    EXPECT_EQ(out, std::string(1, static_cast<char>(b)));
  }
  EXPECT_FALSE(TextByteOf(U'\u263A'));
  EXPECT_FALSE(TextByteOf(U'\u2302'));
}

}  // namespace
}  // namespace dictionary_change

/*
 * Checks the code page tables in both directions, and the UTF-8 encoder. Chosen bytes are compared
 * with known characters, then the whole range is sent to glyphs and back, so that a wrong or
 * doubled entry shows up.
 */
#include "pc/code_page_865.h"

#include <gtest/gtest.h>

#include <set>

namespace pc {
namespace {

// Bytes 0x9B, 0x9D and 0xAF are where code page 865 differs from 437.
TEST(CodePage865, GlyphsOfChosenBytes) {
  const struct {
    std::uint8_t byte;
    char32_t glyph;
  } cases[] = {
      {0x00, U' '},    {0x01, 0x263A},  {0x11, 0x25C4}, {0x18, 0x2191}, {0x19, 0x2193},
      {0x1B, 0x2190},  {0x1A, 0x2192},  {0x07, 0x2022}, {0x20, U' '},   {0x41, U'A'},
      {0x7E, U'~'},    {0x7F, 0x2302},  {0x80, 0x00C7}, {0x91, 0x00E6}, {0x92, 0x00C6},
      {0x86, 0x00E5},  {0x8F, 0x00C5},  {0x9B, 0x00F8}, {0x9D, 0x00D8}, {0xAF, 0x00A4},
      {0x9C, 0x00A3},  {0xB3, 0x2502},  {0xBA, 0x2551}, {0xC4, 0x2500}, {0xC9, 0x2554},
      {0xBB, 0x2557},  {0xC8, 0x255A},  {0xBC, 0x255D}, {0xCD, 0x2550}, {0xDA, 0x250C},
      {0xDB, 0x2588},  {0xE1, 0x00DF},  {0xFE, 0x25A0}, {0xFF, 0x00A0},
  };
  for (const auto& c : cases) EXPECT_EQ(GlyphOf(c.byte), c.glyph) << int(c.byte);
}

TEST(CodePage865, EveryByteHasItsOwnGlyphAndComesBack) {
  std::set<char32_t> seen;
  // Starts at 1 because byte 0 shares the blank with byte 32, and the blank must come back as 32.
  for (int b = 1; b < 256; ++b) {
    const char32_t glyph = GlyphOf(static_cast<std::uint8_t>(b));
    EXPECT_TRUE(seen.insert(glyph).second) << "byte " << b << " shares its glyph";
    EXPECT_GE(glyph, 0x20u) << "byte " << b << " would reach the terminal raw";
    ASSERT_TRUE(ByteOf(glyph).has_value()) << b;
    EXPECT_EQ(*ByteOf(glyph), b);
  }
  EXPECT_EQ(ByteOf(U' '), std::uint8_t{32});
}

// Control codes have no byte although the bytes of the same value have pictures: 0x1B shows
// U+2190, so U+001B itself is refused.
TEST(CodePage865, CharactersOutsideTheCodePageHaveNoByte) {
  for (char32_t cp : {char32_t{0x20AC}, char32_t{0x00A2}, char32_t{0x00A5}, char32_t{0x1F600},
                      char32_t{0x0000}, char32_t{0x001B}, char32_t{0x0080}})
    EXPECT_FALSE(ByteOf(cp).has_value()) << std::hex << static_cast<unsigned>(cp);
}

TEST(CodePage865, Utf8OfEachLength) {
  std::string out;
  AppendUtf8(out, U'A');
  AppendUtf8(out, 0x00F8);
  AppendUtf8(out, 0x2554);
  AppendUtf8(out, 0x1F600);
  // One, two, three and four bytes in turn; U+00F8, for example, becomes C3 B8.
  EXPECT_EQ(out, "A\xc3\xb8\xe2\x95\x94\xf0\x9f\x98\x80");
}

}  // namespace
}  // namespace pc

// The character set of the screen and the keyboard: code page 865 (Nordic),
// with the line-drawing characters it shares with code page 437 and the
// PC's glyphs for the control bytes, so every cell byte has a picture.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace pc {

// The Unicode character a cell byte shows. Byte 0 shows as a blank (U+0020),
// as the PC's character generator drew it.
char32_t GlyphOf(std::uint8_t byte);

// The byte that shows this character, if code page 865 has one. U+0020 is 32.
std::optional<std::uint8_t> ByteOf(char32_t code_point);

// Appends the UTF-8 form of a code point.
void AppendUtf8(std::string& out, char32_t code_point);

}  // namespace pc

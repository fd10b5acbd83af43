// Each line an editor sends is judged on its own: valid UTF-8 is read as
// UTF-8, anything else as ISO-8859-1 (what an editor sends to a plain
// ispell), unless the command line named the encoding. The answer to a line
// is written in the line's own encoding.
#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "dictionary_change/text_encoding.h"

namespace dictionary_tool {

bool IsValidUtf8(std::string_view text);

dictionary_change::Encoding JudgeLineEncoding(std::string_view line,
                                              std::optional<dictionary_change::Encoding> named);

// A word of the dictionary (code page 865) in the encoding of a line; empty
// when one of its characters has no form there (ISO-8859-1 lacks a few).
std::optional<std::string> InLineEncoding(std::string_view code_page_865, dictionary_change::Encoding encoding);

// Text of a line in code page 865 (empty when a character has none), and in
// UTF-8 (always: every character of the three encodings has one).
std::optional<std::string> CodePage865Of(std::string_view text, dictionary_change::Encoding encoding);
std::string Utf8OfLine(std::string_view text, dictionary_change::Encoding encoding);

// "utf-8", "utf8", "iso-8859-1", "latin1", "cp865" and the like, in any case.
std::optional<dictionary_change::Encoding> IspellEncodingNamed(std::string_view name);

}  // namespace dictionary_tool

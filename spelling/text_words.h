// The words of a text as a spelling check takes them: runs of letters, with
// an apostrophe between two letters (in UTF-8 also the typographic one,
// U+2019) and a hyphen between two letters belonging to the word (e-post).
// The letters are those of code page 865.
//
// Tokens that are no words are passed over whole: a run holding a digit
// (uint32, 9x11, 3rd, 0x1F), one with a part longer than any word a
// dictionary stores, and, among blanks, URLs (://, www.), e-mail addresses
// and file paths (/usr/bin, ~/x, ./x, C:\x, dir/name.ext).
#pragma once
#include <functional>
#include <string_view>

#include "dictionary_change/text_encoding.h"

namespace dictionary_tool {

// Each word: its bytes as they stand in the text, and its code page 865
// form (the typographic apostrophe as ').
using TextWordVisitor = std::function<void(std::string_view as_written, std::string_view code_page_865)>;

// `inside_run`: the text goes on a run of letters that WordSafeCut let go,
// which is passed over up to its end.
void ForEachTextWord(std::string_view text, dictionary_change::Encoding encoding, const TextWordVisitor& visit,
                     bool inside_run = false);
// The same, every character through the decoder (ForEachTextWord takes
// ASCII as it stands): for comparison.
void ForEachTextWordByDecoding(std::string_view text, dictionary_change::Encoding encoding,
                               const TextWordVisitor& visit, bool inside_run = false);

// A text held longer than this without a blank is cut elsewhere.
inline constexpr std::size_t kLongestHeldRun = std::size_t{64} << 10;

// Where a text may be cut without cutting a word or a token passed over:
// just past its last blank below 128 (0: nowhere). The words of the part
// before are those the whole text has there. A text of kLongestHeldRun
// bytes or more without a blank is cut past its last other byte below 128
// that is no letter; one without such a byte (a run of letters longer than
// any word) is cut anywhere at a character's start, `inside_run` set, so
// that memory stays bounded.
std::size_t WordSafeCut(std::string_view text, bool* inside_run = nullptr);

}  // namespace dictionary_tool

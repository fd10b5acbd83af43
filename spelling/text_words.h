// The words of a text as a spelling check takes them: runs of letters and
// digits holding at least one letter, with an apostrophe between two letters
// (in UTF-8 also the typographic one, U+2019) belonging to the word. The
// letters are those of code page 865.
#pragma once
#include <functional>
#include <string_view>

#include "dictionary_change/text_encoding.h"

namespace dictionary_tool {

// Each word: its bytes as they stand in the text, and its code page 865
// form (the typographic apostrophe as ').
using TextWordVisitor = std::function<void(std::string_view as_written, std::string_view code_page_865)>;

void ForEachTextWord(std::string_view text, dictionary_change::Encoding encoding, const TextWordVisitor& visit);
// The same, every character through the decoder (ForEachTextWord takes
// ASCII as it stands): for comparison.
void ForEachTextWordByDecoding(std::string_view text, dictionary_change::Encoding encoding,
                               const TextWordVisitor& visit);

// Where a text may be cut without cutting a word: just past its last byte
// below 128 that is neither a letter, a digit nor an apostrophe (0: nowhere).
// The words of the part before are those the whole text has there.
std::size_t WordSafeCut(std::string_view text);

}  // namespace dictionary_tool

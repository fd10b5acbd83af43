// Capitals and small letters of code page 865, both ways.
#pragma once

namespace dictionary_tool::suggest {

char UpperLetter(char c);
bool IsCapital(char c);
bool IsSmallLetter(char c);

}  // namespace dictionary_tool::suggest

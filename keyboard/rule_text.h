// A short text set into a row of double rules, a blank either side, centred:
// how the title stands in row 1 and how the key editor speaks on row 3.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace keyboard {

// Longest text a rule carries; two rules stay on either side of it.
inline constexpr std::size_t kMaxRuleText = 74;

// 80 characters: the text (cut to kMaxRuleText) centred in double rules, the
// extra rule of an odd length on the right; the plain rule for an empty text.
std::string TextInRule(std::string_view text);

// Writes TextInRule(text) over the whole row in the heading attribute.
void WriteRuleRow(int row, std::string_view text);

}  // namespace keyboard

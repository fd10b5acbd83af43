/*
 * Pads a text on both sides with the double-rule character to fill an 80-column row.
 */
#include "keyboard/rule_text.h"

#include "screen/installer_screen.h"

namespace keyboard {
namespace {

constexpr int kWidth = 80;
constexpr char kDoubleRule = static_cast<char>(205);

}  // namespace

std::string TextInRule(std::string_view text) {
  if (text.empty()) return std::string(kWidth, kDoubleRule);
  const std::string inner = " " + std::string(text.substr(0, kMaxRuleText)) + " ";
  // The cut above keeps inner within 76, so this stays positive. For "odd", inner is 5: 75 / 2
  // gives 37 left, and resize adds 38.
  const auto left = static_cast<std::size_t>(kWidth - static_cast<int>(inner.size())) / 2;
  std::string rule(left, kDoubleRule);
  rule += inner;
  rule.resize(kWidth, kDoubleRule);
  return rule;
}

void WriteRuleRow(int row, std::string_view text) {
  screen::WriteAt(TextInRule(text), row, 1, screen::Colours().heading);
}

}  // namespace keyboard

/*
 * Pins the centring arithmetic on plain strings, then reads a written row back from the test
 * machine's screen.
 */
#include "keyboard/rule_text.h"

#include <gtest/gtest.h>

#include "keyboard/keyboard_test_support.h"
#include "keyboard/keyboard_title.h"
#include "pc/video_memory.h"
#include "screen/installer_screen.h"

namespace keyboard {
namespace {

std::string Rules(std::size_t n) { return std::string(n, '\xcd'); }

TEST(RuleText, TheTextStandsCentredWithABlankEitherSide) {
  EXPECT_EQ(TextInRule(""), Rules(80));
  EXPECT_EQ(TextInRule("free"), Rules(37) + " free " + Rules(37));
  // Five characters leave 75 rules, an odd number: 37 and 38.
  EXPECT_EQ(TextInRule("odd"), Rules(37) + " odd " + Rules(38));
  EXPECT_EQ(Title(), Rules(30) + " Installing: QV.EXE " + Rules(30));
  const std::string longest(kMaxRuleText, 'x');
  EXPECT_EQ(TextInRule(longest), Rules(2) + " " + longest + " " + Rules(2));
  // Characters past the 74th are dropped without a sign.
  EXPECT_EQ(TextInRule(longest + "yz"), TextInRule(longest));
}

class RuleRowTest : public testing::KeyboardTest {};

TEST_F(RuleRowTest, TheRowIsWrittenWholeInTheHeadingAttribute) {
  // An old x would show in a column left unwritten.
  screen::WriteAt(std::string(80, 'x'), 3, 1, screen::Colours().alert);
  WriteRuleRow(3, "free");
  EXPECT_EQ(pc::testing::ScreenRow(3), TextInRule("free"));
  // Samples a left rule, the blank before the text, the r of "free" and a right rule.
  for (const int column : {1, 38, 40, 80}) EXPECT_EQ(pc::Video().Attribute(column, 3), screen::Colours().heading);
}

}  // namespace
}  // namespace keyboard

/*
 * Compares the text for short sequences with hand-written results, then checks the length limits
 * and the number of unnamed scan codes. Both functions depend on their argument alone, so no
 * fixture is needed.
 */
#include "keyboard/key_names.h"

#include <gtest/gtest.h>

#include "keyboard/keyboard_test_support.h"

namespace keyboard {
namespace {

using testing::Bytes;

struct NamesCase {
  std::string sequence;
  std::string text;
};

TEST(KeyNames, WorkedExamples) {
  // The pairs around zero matter most: {0, 0} is an extended key with the unnamed code 0, while a
  // zero at the very end is "<Null>".
  const NamesCase cases[] = {
      {"", ""},
      {Bytes({0, 59}), "<F1>"},
      {Bytes({11, 'B'}), "<CtrlK>B"},
      {Bytes({0, 200}), "<?>"},
      {Bytes({0, 0}), "<?>"},
      {Bytes({0}), "<Null>"},
      {Bytes({'x', 0}), "x<Null>"},
      {Bytes({27}), "<Esc>"},
      {Bytes({8}), "<CtrlH>"},
      {Bytes({127}), "<CtrlBks>"},
      {Bytes({1}), "<CtrlA>"},
      {Bytes({13}), "<CtrlM>"},
      {Bytes({28}), "<Ctrl\\>"},
      {Bytes({31}), "<Ctrl_>"},
      {Bytes({'5', 0, 41, 'Q'}), "5<Alt`>Q"},
      {Bytes({0, 179, 0, 3}), "<Ctrl`><Ctrl@>"},
      {Bytes({0, 82, 0, 193, 0, 255}), "<Ins><Ctrl9><?>"},
      {Bytes({0xe6}), "\xe6"},
  };
  for (const NamesCase& c : cases) EXPECT_EQ(KeyNames(c.sequence), c.text) << c.text;
}

TEST(KeyNames, SixCtrlBackspacesGiveTheLongestText) {
  const std::string text = KeyNames(std::string(6, '\x7f'));
  EXPECT_EQ(text.size(), 54U);
  // No sequence of six bytes comes near the cut at 80 characters.
  for (int a = 0; a < 256; ++a) {
    EXPECT_LE(KeyNames(std::string(6, static_cast<char>(a))).size(), 54U);
    // Two bytes for one name make extended keys the shorter case: three names of at most 10
    // characters give 30.
    EXPECT_LE(KeyNames(Bytes({0, a, 0, a, 0, a})).size(), 54U);
  }
}

TEST(KeyNames, LongerInputIsCutAtEightyCharacters) {
  // Uncut, the text would have 20 * 9 = 180 characters.
  EXPECT_EQ(KeyNames(std::string(20, '\x7f')).size(), 80U);
}

TEST(ScanCodeName, NamedAndUnnamedCodes) {
  EXPECT_EQ(ScanCodeName(1), "<AltEsc>");
  EXPECT_EQ(ScanCodeName(83), "<Del>");
  EXPECT_EQ(ScanCodeName(148), "<CtrlTab>");
  EXPECT_EQ(ScanCodeName(193), "<Ctrl9>");
  int unnamed = 0;
  // An int counter, because an 8-bit one would wrap at 255 and never end the loop.
  for (int scan = 0; scan < 256; ++scan) {
    if (ScanCodeName(static_cast<std::uint8_t>(scan)) == "<?>") ++unnamed;
  }
  EXPECT_EQ(unnamed, 104);
}

}  // namespace
}  // namespace keyboard

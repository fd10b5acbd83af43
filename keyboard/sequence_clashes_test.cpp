/*
 * Binds a handful of commands by hand and checks which slots a typed sequence meets, in what
 * order, and how they are worded at a given width. The bindings mix one-key, two-key and extended
 * sequences, so a prefix can be tried in both directions. Expected slots are compared as whole
 * lists, which makes their order part of the check.
 */
#include "keyboard/sequence_clashes.h"

#include <gtest/gtest.h>

#include "keyboard/keyboard_test_support.h"

namespace keyboard {
namespace {

using testing::Bytes;

// Built from numbers because a plain string literal with a leading zero byte would give an empty
// std::string.
const std::string kF1 = Bytes({0, 59});
const std::string kF2 = Bytes({0, 60});

class SequenceClashesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InitCommandTable(table_);
    Bind(0, "\x13", Bytes({0, 75}));  // Character left: Ctrl-S, Left
    // The literal is split because B is a hex digit and would be read into the escape before it.
    Bind(52, "\x0b" "B", Bytes({0, 65}));  // Begin block: Ctrl-K B, F7
    Bind(43, "\x0b" "S", kF2);  // Save and continue edit
    Bind(32, "\x19");  // Delete line: Ctrl-Y
    Bind(174, kF1);  // Help menu
  }
  // Sets both slots: without a third argument the secondary is emptied, whatever the table held
  // before.
  void Bind(int code, std::string primary, std::string secondary = {}) {
    table_[static_cast<std::size_t>(code)].primary.keys = std::move(primary);
    table_[static_cast<std::size_t>(code)].secondary.keys = std::move(secondary);
  }
  CommandTable table_;
};

TEST_F(SequenceClashesTest, WhatATypedSequenceMeets) {
  struct Case {
    const char* what;
    std::uint8_t code;
    std::string keys;
    std::vector<ClashingSlot> clashes;
  };
  // Command 52 holds Ctrl-K B itself, so typing Ctrl-K for it meets 43 alone. Scan code 61 shares
  // the leading 0 with the other extended keys, but neither sequence begins the other.
  const Case cases[] = {
      {"a free sequence", 1, "\x01", {}},
      {"the empty sequence meets nothing", 1, "", {}},
      {"an equal sequence", 1, kF2, {{43, true}}},
      {"a prefix of two-key sequences", 1, "\x0b", {{43, false}, {52, false}}},
      {"a sequence that the other one begins", 1, "\x19" "5", {{32, false}}},
      {"the command's own other slot is no clash", 0, Bytes({0, 75}), {}},
      {"nor its own slot being typed again", 52, "\x0b", {{43, false}}},
      {"a sequence that only shares its first byte", 1, Bytes({0, 61}), {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SequenceClashes(table_, c.code, c.keys), c.clashes) << c.what;
  }
}

TEST_F(SequenceClashesTest, DisplayOrderFirstThenTheCodesNeverShown) {
  // Commands 195 and 208 have no name and no display position; 254 and 255
  // are never checked.
  Bind(208, kF1 + "1");
  // Equal to the typed key, yet past kLastConfigurable, so the search does not reach it.
  Bind(254, kF1);
  Bind(255, kF1);
  Bind(195, kF1, kF1);
  Bind(233, kF1 + "2");  // Toggle Enhanced Keyboard, position 179
  // Code 233 comes before 174 because position 179 is ahead of 217; 195 and 208 follow in code
  // order.
  const std::vector<ClashingSlot> expected = {{233, false}, {174, false}, {195, false},
                                              {195, true}, {208, false}};
  EXPECT_EQ(SequenceClashes(table_, 1, kF1), expected);
}

TEST_F(SequenceClashesTest, NamesOfTheSlots) {
  EXPECT_EQ(ClashName(table_, {43, true}), "<F2>: Save and continue edit (secondary)");
  EXPECT_EQ(ClashName(table_, {52, false}), "<CtrlK>B: Begin block (primary)");
  Bind(208, "\x0b");
  EXPECT_EQ(ClashName(table_, {208, false}), "<CtrlK>: command 208 (primary)");
}

TEST_F(SequenceClashesTest, TheTextGivesAsManyNamesAsFit) {
  // The names take 42 and 31 characters, 75 with the comma and blank. At 74 the second gives way
  // to " and 1 more", which makes 53.
  const std::vector<ClashingSlot> two = {{43, false}, {52, false}};
  const std::string both = "<CtrlK>S: Save and continue edit (primary), <CtrlK>B: Begin block (primary)";
  struct Case {
    const char* what;
    std::vector<ClashingSlot> clashes;
    std::size_t width;
    std::string text;
  };
  const Case cases[] = {
      {"no clash", {}, 74, "free"},
      {"one", {{43, true}}, 74, "<F2>: Save and continue edit (secondary)"},
      {"two that fit", two, both.size(), both},
      {"two where one fits", two, both.size() - 1, "<CtrlK>S: Save and continue edit (primary) and 1 more"},
      {"three, the last one counted", {{43, false}, {52, false}, {174, false}}, 74,
       "<CtrlK>S: Save and continue edit (primary) and 2 more"},
      {"not even one fits whole: it is cut, the rest is counted", two, 24, "<CtrlK>S: Sav and 1 more"},
      {"one alone is cut", {{43, true}}, 10, "<F2>: Save"},
  };
  for (const Case& c : cases) {
    const std::string text = ClashesText(table_, c.clashes, c.width);
    EXPECT_EQ(text, c.text) << c.what;
    EXPECT_LE(text.size(), c.width) << c.what;
  }
}

TEST_F(SequenceClashesTest, ManyClashesStayWithinTheRule) {
  // Every command but one on its own Ctrl-K sequence: a lone Ctrl-K meets them all.
  int bound = 0;
  for (int code = 0; code <= kLastConfigurable; ++code) {
    // The typed command's own slots are skipped, so bound ends at 253 x 2 = 506.
    if (code == 1) continue;
    Bind(code, "\x0b" + std::to_string(code % 100), "\x0b" "\x0b" + std::to_string(code % 10));
    bound += 2;
  }
  const std::vector<ClashingSlot> clashes = SequenceClashes(table_, 1, "\x0b");
  EXPECT_EQ(static_cast<int>(clashes.size()), bound);
  const std::string text = ClashesText(table_, clashes, 74);
  EXPECT_LE(text.size(), 74U);
  // One name fits beside the count, leaving 505 slots to be counted.
  EXPECT_EQ(text, "<CtrlK>0: Character left (primary) and " + std::to_string(bound - 1) + " more");
}

}  // namespace
}  // namespace keyboard

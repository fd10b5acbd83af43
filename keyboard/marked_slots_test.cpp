/*
 * Checks the walk round the marked slots and the wording of their count on a table whose marks are
 * set by hand, without running the conflict check. The fixture gives each test a newly initialised
 * table. Within a test the marks add up, so later expectations build on earlier ones until the
 * table is initialised again.
 */
#include "keyboard/marked_slots.h"

#include <gtest/gtest.h>

namespace keyboard {
namespace {

class MarkedSlotsTest : public ::testing::Test {
 protected:
  void SetUp() override { InitCommandTable(table_); }
  void Mark(int code, bool secondary) {
    CommandEntry& entry = table_[static_cast<std::size_t>(code)];
    (secondary ? entry.secondary : entry.primary).conflict = 1;
  }
  CommandTable table_;
};

TEST_F(MarkedSlotsTest, TabAndShiftTabGoRoundTheMarkedSlots) {
  // Character left (position 1) secondary, Help menu (217) primary, Change
  // Decimal Char (247) both; command 208 is never shown, so never visited.
  Mark(0, true);
  Mark(174, false);
  Mark(232, false);
  Mark(232, true);
  Mark(208, false);
  struct Case {
    const char* what;
    SlotPlace from;
    bool backward;
    SlotPlace to;
  };
  // The marks lie at ranks 3, 434, 494 and 495: twice the position, plus one for a secondary.
  // Position 248 ranks 496, past the last, so forward wraps to 3; position 1 primary ranks 2,
  // below the first, so backward wraps to 495.
  const Case cases[] = {
      {"from the top to the secondary of the same position", {1, false}, false, {1, true}},
      {"on to a later page", {1, true}, false, {217, false}},
      {"from an unmarked slot between", {100, true}, false, {217, false}},
      {"primary then secondary of one position", {247, false}, false, {247, true}},
      {"round to the top", {247, true}, false, {1, true}},
      {"from the last separator", {248, false}, false, {1, true}},
      {"back", {247, true}, true, {247, false}},
      {"back over pages", {247, false}, true, {217, false}},
      {"back round to the end", {1, true}, true, {247, true}},
      {"back from before the first", {1, false}, true, {247, true}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(NextMarkedSlot(table_, c.from, c.backward), c.to) << c.what;
  }
}

TEST_F(MarkedSlotsTest, ASingleMarkIsItsOwnNextAndNoMarkGoesNowhere) {
  // An empty list gives nullopt before front() or back() could be called on it.
  EXPECT_EQ(NextMarkedSlot(table_, {1, false}, false), std::nullopt);
  Mark(208, true);  // not shown: nothing to visit
  EXPECT_EQ(NextMarkedSlot(table_, {1, false}, true), std::nullopt);
  Mark(52, true);  // Begin block, position 88
  // Neither direction finds a rank beyond its own, so both wrap to the same mark.
  EXPECT_EQ(NextMarkedSlot(table_, {88, true}, false), (SlotPlace{88, true}));
  EXPECT_EQ(NextMarkedSlot(table_, {88, true}, true), (SlotPlace{88, true}));
}

TEST_F(MarkedSlotsTest, TheCountOnTheRule) {
  EXPECT_EQ(MarkedSlotsText(table_), "");
  // Code 254 lies past kLastConfigurable, where the count of hidden slots stops.
  Mark(254, false);  // never checked, never counted
  EXPECT_EQ(MarkedSlotsText(table_), "");
  EXPECT_EQ(MarkedSlotsText(table_, true), "");
  Mark(0, false);
  EXPECT_EQ(MarkedSlotsText(table_), "1 slot marked; Tab moves to the next, Shift-Tab back");
  // After a correction: the marks left are those of the last check.
  EXPECT_EQ(MarkedSlotsText(table_, true), "1 slot marked (W checks again); Tab moves to the next, Shift-Tab back");
  Mark(174, false);
  Mark(174, true);
  EXPECT_EQ(MarkedSlotsText(table_), "3 slots marked; Tab moves to the next, Shift-Tab back");
  Mark(208, false);
  EXPECT_EQ(MarkedSlotsText(table_), "3 slots marked and 1 not shown; Tab moves to the next, Shift-Tab back");
  // Too long for the rule with the longer Tab text: the shorter one.
  EXPECT_EQ(MarkedSlotsText(table_, true), "3 slots marked and 1 not shown (W checks again); Tab, Shift-Tab move");
  // Drops the marks made so far, leaving hidden ones alone: their count then leads and the Tab
  // hint goes.
  InitCommandTable(table_);
  Mark(208, false);
  Mark(195, true);
  EXPECT_EQ(MarkedSlotsText(table_), "2 slots marked, not shown");
  EXPECT_EQ(MarkedSlotsText(table_, true), "2 slots marked, not shown (W checks again)");
}

TEST_F(MarkedSlotsTest, EveryMarkAtOnceStillFitsTheRule) {
  for (int code = 0; code <= kLastConfigurable; ++code) {
    Mark(code, false);
    Mark(code, true);
  }
  // 254 codes with two slots each make 508: 462 shown and 46 hidden. The line is 72 characters
  // with the longer hint; the correction note's 17 more force the shorter one, giving 71.
  EXPECT_EQ(MarkedSlotsText(table_), "462 slots marked and 46 not shown; Tab moves to the next, Shift-Tab back");
  EXPECT_LE(MarkedSlotsText(table_).size(), 74U);
  EXPECT_EQ(MarkedSlotsText(table_, true), "462 slots marked and 46 not shown (W checks again); Tab, Shift-Tab move");
  EXPECT_LE(MarkedSlotsText(table_, true).size(), 74U);
}

}  // namespace
}  // namespace keyboard

/*
 * Pins down the fixed data of the command table: the cut names, the cleared slots and field
 * columns that InitCommandTable leaves, and the agreement of DisplayOrder with DisplayPosition.
 * CommandName is checked against a written list of unnamed codes first, then serves the other
 * tests as the measure of which codes must be filled in and displayed. The one table that gets
 * filled here is a local one.
 */
#include "keyboard/command_table.h"

#include <gtest/gtest.h>

#include <set>

namespace keyboard {
namespace {

TEST(CommandTable, LongNamesAreCutToTwentySixCharacters) {
  // Blanks count towards the cut: the names of 224 and 191 end in a space that is their 26th
  // character.
  EXPECT_EQ(CommandName(212), "Toggle use File Descriptio");
  EXPECT_EQ(CommandName(224), "Toggle Paragraph marks on ");
  EXPECT_EQ(CommandName(191), "Find Matching )}>] or end ");
  EXPECT_EQ(CommandName(0), "Character left");
  EXPECT_EQ(CommandName(255), "No action (main)");
}

TEST(CommandTable, UnnamedCodesAndTheCountOfNamedOnes) {
  std::set<int> unnamed = {195, 208, 225, 227, 230};
  for (int code = 234; code <= 251; ++code) unnamed.insert(code);
  int named = 0;
  for (int code = 0; code < 256; ++code) {
    const bool empty = CommandName(static_cast<std::uint8_t>(code)).empty();
    EXPECT_EQ(empty, unnamed.count(code) == 1) << code;
    if (!empty) ++named;
  }
  // The five single codes and the 18 from 234 to 251 have no name, and 256 - 23 = 233.
  EXPECT_EQ(named, 233);
}

TEST(CommandTable, InitFillsNamesAndClearsSlots) {
  CommandTable table;
  // Slots are dirtied first, so an init that wrote names and columns but kept old keys or marks
  // would fail.
  table[5].primary = KeySlot{1, 1, "x", 1, 2};
  table[5].secondary.keys = "y";
  InitCommandTable(table);
  for (int code = 0; code < 256; ++code) {
    const CommandEntry& entry = table[static_cast<std::size_t>(code)];
    EXPECT_EQ(entry.name, CommandName(static_cast<std::uint8_t>(code)));
    EXPECT_TRUE(entry.primary.keys.empty() && entry.secondary.keys.empty());
    EXPECT_EQ(entry.primary.changed + entry.primary.conflict + entry.secondary.changed +
                  entry.secondary.conflict, 0);
    EXPECT_EQ(entry.primary.first_column, 31);
    EXPECT_EQ(entry.primary.last_column, 52);
    EXPECT_EQ(entry.secondary.first_column, 57);
    EXPECT_EQ(entry.secondary.last_column, 79);
  }
}

TEST(CommandTable, DisplayOrderHoldsEveryConfigurableCodeOnceAndSeventeenSeparators) {
  std::multiset<int> seen;
  int separators = 0;
  for (const std::uint8_t code : DisplayOrder()) {
    if (code == kSeparator) {
      ++separators;
    } else {
      seen.insert(code);
    }
  }
  EXPECT_EQ(separators, 17);
  EXPECT_EQ(DisplayOrder().back(), kSeparator);
  // The loop below ends at 253, so 255 needs a check of its own; 254 went into the separator
  // count.
  EXPECT_EQ(seen.count(255), 0U);
  for (int code = 0; code <= kLastConfigurable; ++code) {
    const bool configurable = !CommandName(static_cast<std::uint8_t>(code)).empty();
    EXPECT_EQ(seen.count(code), configurable ? 1U : 0U) << code;
  }
  // These are the 233 named codes less 254 and 255; with 17 separators they fill all 248
  // positions.
  EXPECT_EQ(seen.size(), 231U);
}

TEST(CommandTable, SeparatorsStandWhereTheGroupsEnd) {
  const int ends[] = {17, 51, 61, 66, 76, 87, 104, 121, 145, 155, 163, 182, 200, 207, 216, 235, 248};
  for (const int position : ends) EXPECT_EQ(DisplayOrder()[static_cast<std::size_t>(position - 1)], kSeparator);
  EXPECT_EQ(DisplayOrder()[19], 129);  // position 20: "Go to page"
  EXPECT_EQ(DisplayOrder()[246], 232);
}

TEST(CommandTable, DisplayPositionsAreTheDisplayOrderReadBackwards) {
  for (int position = 1; position <= kDisplayPositions; ++position) {
    const std::uint8_t code = DisplayOrder()[static_cast<std::size_t>(position - 1)];
    if (code != kSeparator) {
      EXPECT_EQ(DisplayPosition(code), position) << position;
    }
  }
  EXPECT_EQ(DisplayPosition(0), 1);
  EXPECT_EQ(DisplayPosition(232), 247);
  // 254 stands at 17 positions, so it has no single one to report and gives 0 like the unnamed
  // codes.
  for (const int code : {195, 208, 234, 251, 254, 255}) EXPECT_EQ(DisplayPosition(static_cast<std::uint8_t>(code)), 0) << code;
}

}  // namespace
}  // namespace keyboard

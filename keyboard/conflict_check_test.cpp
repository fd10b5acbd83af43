/*
 * Checks which key sequences count as clashing, which slots get marked and which commands
 * CheckConflicts tests at all. The tests put sequences straight into Commands(), freeze them with
 * TakeDefaults as the layout read from the executable, and then make the user's changes. That
 * order matters: a binding made before TakeDefaults counts as old and is tested only if it carries
 * a changed mark.
 */
#include "keyboard/conflict_check.h"

#include <gtest/gtest.h>

#include "keyboard/keyboard_test_support.h"

namespace keyboard {
namespace {

using testing::Bytes;

// Built from bytes because the sequence starts with a zero, which would end an ordinary string
// literal at once.
const std::string kF1 = Bytes({0, 59});

// The sequences of commands i and j, with an empty string for an unused slot, and the 0 or 1
// expected in each of the four conflict marks.
struct PairCase {
  const char* what;
  std::string pi, si, pj, sj;
  bool conflict;
  int marks_i_primary, marks_i_secondary, marks_j_primary, marks_j_secondary;
};

class ConflictCheckTest : public testing::KeyboardTest {
 protected:
  // Replaces the keys of both slots, so leaving out the secondary empties it. Marks are not
  // touched; a test that needs one sets it itself.
  static void Bind(int code, std::string primary, std::string secondary = {}) {
    Commands()[static_cast<std::size_t>(code)].primary.keys = std::move(primary);
    Commands()[static_cast<std::size_t>(code)].secondary.keys = std::move(secondary);
  }
  static void TakeDefaults() { DefaultsCopy() = Commands(); }
  static const CommandEntry& At(int code) { return Commands()[static_cast<std::size_t>(code)]; }
};

TEST_F(ConflictCheckTest, EightPrefixTests) {
  // Literals such as "\x0b" "B" are split because B is a hex digit and would be read as part of
  // the escape. In the last case \x0b is the second byte of j's sequence, and a prefix has to
  // match from the first.
  const PairCase cases[] = {
      {"primaries equal", kF1, "", kF1, "", true, 1, 0, 1, 0},
      {"primary of i begins the secondary of j", "\x0b", "", "", "\x0b" "B", true, 1, 0, 0, 1},
      {"primary of j begins the primary of i", "\x0b" "B", "", "\x0b", "", true, 1, 0, 1, 0},
      {"primary of j begins the secondary of i", "", "\x0b" "X", "\x0b", "", true, 0, 1, 1, 0},
      {"secondary of j begins the primary of i", "\x11" "A", "", "", "\x11", true, 1, 0, 0, 1},
      {"secondary of j begins the secondary of i", "", "\x11" "Z", "\x01", "\x11", true, 0, 1, 0, 1},
      {"secondary of i begins the primary of j", "\x02", "\x0f", "\x0f" "W", "", true, 0, 1, 1, 0},
      {"secondaries equal", "\x02", "\x0f", "\x03", "\x0f", true, 0, 1, 0, 1},
      {"all four in conflict", kF1, kF1 + "1", kF1 + "1", kF1, true, 1, 1, 1, 1},
      {"different keys", "\x01", "\x0b" "A", "\x02", "\x0b" "B", false, 0, 0, 0, 0},
      {"empty sequences never conflict", "", "", "", "", false, 0, 0, 0, 0},
      {"a longer sequence of j does not hide in a shorter one of i", "\x0b", "", "\x0c" "\x0b", "", false, 0, 0, 0, 0},
  };
  for (const PairCase& c : cases) {
    Reset();
    Bind(10, c.pi, c.si);
    Bind(20, c.pj, c.sj);
    EXPECT_EQ(SequencesConflict(10, 20), c.conflict) << c.what;
    EXPECT_EQ(At(10).primary.conflict, c.marks_i_primary) << c.what;
    EXPECT_EQ(At(10).secondary.conflict, c.marks_i_secondary) << c.what;
    EXPECT_EQ(At(20).primary.conflict, c.marks_j_primary) << c.what;
    EXPECT_EQ(At(20).secondary.conflict, c.marks_j_secondary) << c.what;
  }
}

TEST_F(ConflictCheckTest, OnlyChangedCommandsAreTested) {
  Bind(1, kF1);
  Bind(2, kF1);  // a clash the editor's own layout already had
  Bind(3, "\x0b" "B");
  TakeDefaults();
  // Commands 1 and 2 share F1, but neither has a mark or differs from the defaults, so the pair is
  // never compared.
  EXPECT_TRUE(CheckConflicts());
  EXPECT_EQ(At(1).primary.conflict + At(2).primary.conflict, 0);

  Bind(4, "\x0b");
  Commands()[4].primary.changed = 1;
  EXPECT_FALSE(CheckConflicts());
  EXPECT_EQ(At(4).primary.conflict, 1);
  // Command 3 is unchanged and still gets a mark: \x0b of command 4 begins its \x0b B, and a clash
  // marks both sides.
  EXPECT_EQ(At(3).primary.conflict, 1);
  EXPECT_EQ(At(1).primary.conflict + At(2).primary.conflict, 0);
  EXPECT_EQ(pc::testing::ScreenRow(1), "");
}

TEST_F(ConflictCheckTest, NewKeysWithoutAChangedMarkAreTestedToo) {
  Bind(5, "\x05");
  TakeDefaults();
  Bind(6, "\x05");  // opened again and left with Enter: the mark is gone, the keys stay
  // The default of 6 is empty, so the differing keys alone make it a tested command.
  EXPECT_FALSE(CheckConflicts());
  EXPECT_EQ(At(5).primary.conflict, 1);
  EXPECT_EQ(At(6).primary.conflict, 1);
}

TEST_F(ConflictCheckTest, EveryCheckStartsWithClearMarks) {
  Bind(7, "\x07");
  TakeDefaults();
  Commands()[7].primary.conflict = 1;
  Commands()[8].secondary.conflict = 1;
  // Neither command is tested, yet both marks go, because clearing runs over all configurable
  // codes before the first test.
  EXPECT_TRUE(CheckConflicts());
  EXPECT_EQ(At(7).primary.conflict + At(8).secondary.conflict, 0);
}

TEST_F(ConflictCheckTest, AnEqualSecondaryIsRemovedChangedOrNot) {
  Bind(11, kF1, kF1);
  Bind(12, "\x01", "\x01");
  TakeDefaults();
  Commands()[12].secondary.changed = 1;
  Commands()[12].secondary.conflict = 1;
  // Removing the repeat also resets the changed mark of 12, and it happens before the check asks
  // whether the command changed.
  EXPECT_TRUE(CheckConflicts());
  EXPECT_EQ(At(11).primary.keys, kF1);
  EXPECT_TRUE(At(11).secondary.keys.empty());
  EXPECT_EQ(At(12).primary.keys, "\x01");
  EXPECT_TRUE(At(12).secondary.keys.empty());
  EXPECT_EQ(At(12).secondary.changed + At(12).secondary.conflict, 0);
}

TEST_F(ConflictCheckTest, ARemovedEqualSecondaryDoesNotBringOldClashesToLight) {
  Bind(13, kF1, kF1);
  Bind(14, kF1);  // a clash the editor's own layout already had
  TakeDefaults();
  // DefaultsCopy() still holds F1 in both slots of 13. The comparison reads such a repeat as an
  // empty secondary, so 13 counts as unchanged and its F1 is not held against 14.
  EXPECT_TRUE(CheckConflicts());
  EXPECT_TRUE(At(13).secondary.keys.empty());
  // A later check, as after a refused W: the removal is no change of the user's.
  EXPECT_TRUE(CheckConflicts());
  EXPECT_EQ(At(13).primary.conflict + At(14).primary.conflict, 0);
  // A real change of the secondary is still tested.
  Bind(13, kF1, "\x0b");
  Bind(15, "\x0b" "A");
  EXPECT_FALSE(CheckConflicts());
  // Once 13 is tested, its F1 also clashes with 14, so the false result proves little; these two
  // marks show that the new secondary was compared.
  EXPECT_EQ(At(13).secondary.conflict + At(15).primary.conflict, 2);
}

TEST_F(ConflictCheckTest, ASecondaryChangedAndPutBackToItsPrimaryIsNoChange) {
  const std::string ctrl_s = "\x13";
  Bind(0, ctrl_s, ctrl_s);
  Bind(6, ctrl_s);  // a clash the editor's own layout already had
  TakeDefaults();
  // Set to another key and then back: the keys are the executable's again,
  // but the changed mark stays.
  Commands()[0].secondary.changed = 1;
  // The equal secondary is dropped together with its changed mark before the command is judged; in
  // the other order 0 would be tested and clash with 6.
  EXPECT_TRUE(CheckConflicts());
  EXPECT_TRUE(At(0).secondary.keys.empty());
  EXPECT_EQ(At(0).secondary.changed, 0);
  EXPECT_EQ(At(0).primary.conflict + At(6).primary.conflict, 0);
}

TEST_F(ConflictCheckTest, CodesOutsideTheConfigurableOnesAreSkipped) {
  Bind(254, kF1);
  Bind(255, kF1);
  TakeDefaults();
  Bind(30, kF1);
  Commands()[30].primary.changed = 1;
  Commands()[254].primary.changed = 1;
  // Command 30 is tested, but both loops end at 253, so the same F1 on 254 and 255 is never
  // compared with it.
  EXPECT_TRUE(CheckConflicts());
  EXPECT_EQ(At(254).primary.conflict + At(30).primary.conflict, 0);
}

}  // namespace
}  // namespace keyboard

#include "pc/replacement_standing.h"

#include <gtest/gtest.h>

namespace pc {
namespace {

using Failed = ReplacementStanding::Failed;
using Place = ReplacementStanding::Place;
using Step = FileReplacement::Step;
using Way = FileReplacement::Way;

TEST(ReplacementStanding, EachFailedStepTellsWhereBothVersionsAre) {
  struct Case {
    Step step;
    Way way;
    bool keeps_backup;
    Failed failed;
    Place old_version, new_version;
    bool damaged;
  };
  const Case cases[] = {
      // Nothing has changed: the new version was not written whole.
      {Step::kBegin, Way::kRename, true, Failed::kWrite, Place::kFile, Place::kNowhere, false},
      {Step::kSync, Way::kNew, false, Failed::kWrite, Place::kFile, Place::kNowhere, false},
      {Step::kSync, Way::kRewriteInPlace, true, Failed::kWrite, Place::kFile, Place::kNowhere, false},
      // The old version in its place, the new one beside it.
      {Step::kBackup, Way::kRename, true, Failed::kKeepBackup, Place::kFile, Place::kTemporary, false},
      {Step::kBackup, Way::kRewriteInPlace, true, Failed::kKeepBackup, Place::kFile, Place::kTemporary, false},
      {Step::kReplace, Way::kNew, false, Failed::kRename, Place::kFile, Place::kTemporary, false},
      {Step::kReplace, Way::kRename, true, Failed::kRename, Place::kFile, Place::kTemporary, false},
      {Step::kReplace, Way::kRewriteInPlace, true, Failed::kWriteIn, Place::kFile, Place::kTemporary, false},
      // The old version whole only under the pending backup's name.
      {Step::kRestore, Way::kRewriteInPlace, true, Failed::kWriteIn, Place::kPendingBackup, Place::kTemporary, true},
      {Step::kUndo, Way::kRename, true, Failed::kKeepBackup, Place::kPendingBackup, Place::kTemporary, false},
      {Step::kUndo, Way::kRewriteInPlace, true, Failed::kKeepBackup, Place::kPendingBackup, Place::kTemporary, true},
      // Both in their places; the old one is the backup when one is kept.
      {Step::kSyncFolder, Way::kRename, true, Failed::kSyncFolder, Place::kBackup, Place::kFile, false},
      {Step::kSyncFolder, Way::kNew, false, Failed::kSyncFolder, Place::kNowhere, Place::kFile, false},
  };
  for (const Case& c : cases) {
    const ReplacementStanding s = StandingAfter(c.step, c.way, c.keeps_backup);
    SCOPED_TRACE(testing::Message() << "step " << static_cast<int>(c.step) << ", way " << static_cast<int>(c.way));
    EXPECT_EQ(s.failed, c.failed);
    EXPECT_EQ(s.old_version, c.old_version);
    EXPECT_EQ(s.new_version, c.new_version);
    EXPECT_EQ(s.file_damaged, c.damaged);
    // The new version stays under its temporary name exactly when it is there.
    EXPECT_EQ(s.KeepsNewFile(), c.new_version == Place::kTemporary);
  }
}

}  // namespace
}  // namespace pc

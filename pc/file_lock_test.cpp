/*
 * Checks which locks can be held together by opening one file twice in the same process. This
 * works because a flock belongs to the open file description, so two opens compete just as two
 * processes would. The wait is set through the environment before any lock is tried.
 */
#include "pc/file_lock.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "pc/testing/scratch_dir.h"

namespace pc {
namespace {

using testing::ScratchDir;

TEST(LockFile, SharedLocksTogetherAnExclusiveOneAlone) {
  ::setenv("QV_LOCK_WAIT_MS", "30", 1);
  ScratchDir dir;
  dir.MakeDir("other");
  dir.Write("en.lex", "words");
  ASSERT_EQ(LinkFile(dir.PathOf("en.lex"), dir.PathOf("other/en.lex")), 0);
  struct Case {
    LockKind held, wanted;
    const char* through;  // the name the second open takes
    LockOutcome outcome;
  };
  const Case cases[] = {
      {LockKind::kShared, LockKind::kShared, "en.lex", LockOutcome::kTaken},
      {LockKind::kShared, LockKind::kExclusive, "en.lex", LockOutcome::kHeld},
      {LockKind::kExclusive, LockKind::kShared, "en.lex", LockOutcome::kHeld},
      {LockKind::kExclusive, LockKind::kExclusive, "en.lex", LockOutcome::kHeld},
      // A hard link in another folder is the same file.
      {LockKind::kExclusive, LockKind::kShared, "other/en.lex", LockOutcome::kHeld},
      {LockKind::kShared, LockKind::kExclusive, "other/en.lex", LockOutcome::kHeld},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.through);
    File first, second;
    ASSERT_EQ(first.Open(dir.PathOf("en.lex"), OpenMode::kRead), 0);
    ASSERT_EQ(second.Open(dir.PathOf(c.through), OpenMode::kRead), 0);
    ASSERT_EQ(LockFile(first, c.held, nullptr), LockOutcome::kTaken);
    int notices = 0;
    EXPECT_EQ(LockFile(second, c.wanted, [&] { ++notices; }), c.outcome);
    // The notice comes once when the lock stays held, and not at all when it is granted.
    EXPECT_EQ(notices, c.outcome == LockOutcome::kHeld ? 1 : 0);
    // The lock goes with the descriptor.
    first.Close();
    // Exclusive in each case, since a shared lock could be granted even if the first holder's
    // shared lock had remained.
    EXPECT_EQ(LockFile(second, LockKind::kExclusive, nullptr), LockOutcome::kTaken);
  }
  ::unsetenv("QV_LOCK_WAIT_MS");
}

// TryLock reports EBADF without calling flock, and the code must reach the caller through the last
// argument.
TEST(LockFile, AFileThatIsNotOpenIsRefusedWithTheReason) {
  File closed;
  int code = 0;
  EXPECT_EQ(LockFile(closed, LockKind::kShared, nullptr, &code), LockOutcome::kRefused);
  EXPECT_EQ(code, EBADF);
}

}  // namespace
}  // namespace pc

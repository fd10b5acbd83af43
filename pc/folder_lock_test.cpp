/*
 * Tries the folder locks between objects in one process, between threads and against a forked
 * child. Two FolderLocks in one process shut each other out because each opens the folder anew,
 * and a flock belongs to the open, not to the process.
 */
#include "pc/folder_lock.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "pc/testing/scratch_dir.h"

namespace pc {
namespace {

using testing::ScratchDir;

// A short wait, so that a lock held past it is seen at once.
class LockWaitFor {
 public:
  explicit LockWaitFor(const char* ms) { ::setenv("QV_LOCK_WAIT_MS", ms, 1); }
  // Unsets the variable rather than restoring an earlier value, so these objects must not be
  // nested.
  ~LockWaitFor() { ::unsetenv("QV_LOCK_WAIT_MS"); }
};

TEST(FolderOfFile, IsTheFolderOfTheFileTheLinksLeadTo) {
  ScratchDir dir;
  dir.MakeDir("real");
  dir.Write("real/en.lex", "x");
  dir.Symlink("real/en.lex", "en.lex");
  dir.Symlink("en.lex", "twice.lex");
  struct Case {
    std::string name, folder;
  };
  // The last two files need not exist: only the path decides. The file right under the root keeps
  // "/" as its folder instead of an empty name.
  const Case cases[] = {
      {dir.PathOf("real/en.lex"), dir.PathOf("real")},
      {dir.PathOf("en.lex"), dir.PathOf("real")},
      {dir.PathOf("twice.lex"), dir.PathOf("real")},
      {dir.PathOf("new.lex"), dir.path()},  // not there yet
      {"/top.lex", "/"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(FolderOfFile(c.name), c.folder);
  }
}

TEST(FolderLocks, OneHolderAtATimeUnderAnyNameOfTheFolder) {
  LockWaitFor wait("50");
  ScratchDir dir;
  dir.MakeDir("d");
  dir.Symlink("d", "alias");
  FolderLocks first;
  ASSERT_EQ(first.Take({dir.PathOf("d")}, nullptr), LockOutcome::kTaken);
  for (const std::string& name : {dir.PathOf("d"), dir.PathOf("alias"), dir.PathOf("d/.")}) {
    SCOPED_TRACE(name);
    FolderLocks second;
    int notices = 0;
    // The scratch folder is free and only the second one is held, so there is one wait and one
    // notice, whichever of the two comes first in the order.
    EXPECT_EQ(second.Take({dir.path(), name}, [&notices](const std::string&) { ++notices; }), LockOutcome::kHeld);
    EXPECT_EQ(notices, 1);
    // The folder is reported under the name given to Take, not the one its holder used.
    EXPECT_EQ(second.HeldFolder(), name);
    // Nothing stays locked after a wait in vain: the other folder is free.
    FolderLocks third;
    EXPECT_EQ(third.Take({dir.path()}, nullptr), LockOutcome::kTaken);
  }
  first.Release();
  FolderLocks after;
  EXPECT_EQ(after.Take({dir.PathOf("alias")}, nullptr), LockOutcome::kTaken);
}

TEST(FolderLocks, AFolderNamedTwiceIsLockedOnceAndAMissingOnePassedOver) {
  ScratchDir dir;
  dir.Symlink(".", "same");
  FolderLocks locks;
  int notices = 0;
  // Three of the names open one folder. If a repeat were locked again, it would wait for the first
  // lock and call the notice, so zero notices shows that repeats are dropped.
  EXPECT_EQ(locks.Take({dir.path(), dir.PathOf("same"), dir.path() + "/.", dir.PathOf("gone")}, [&](const std::string&) { ++notices; }),
            LockOutcome::kTaken);
  EXPECT_EQ(notices, 0);
  EXPECT_TRUE(locks.Unlocked().empty());
}

TEST(FolderLocks, TheOrderOfTheFoldersGivenMakesNoCircle) {
  // Two takers of the same two folders named in opposite orders: both get
  // them in turn, neither waits in vain for the other.
  ScratchDir dir;
  dir.MakeDir("a");
  dir.MakeDir("b");
  // One round could pass by lucky timing; many give a circular wait the chance to show.
  for (int round = 0; round < 50; ++round) {
    int taken = 0;
    std::thread other([&] {
      FolderLocks locks;
      if (locks.Take({dir.PathOf("b"), dir.PathOf("a")}, nullptr) == LockOutcome::kTaken) ++taken;
    });
    {
      FolderLocks locks;
      if (locks.Take({dir.PathOf("a"), dir.PathOf("b")}, nullptr) == LockOutcome::kTaken) ++taken;
    }
    // The block above has ended by now and freed its locks; joining while they were held would
    // keep the other thread waiting in vain.
    other.join();
    ASSERT_EQ(taken, 2) << "round " << round;
  }
}

TEST(FolderLocks, AWaiterGetsTheLockWhenTheHolderLetsGo) {
  ScratchDir dir;
  // Held through a pointer so that the thread can end the lock by destroying its owner.
  auto holder = std::make_unique<FolderLocks>();
  ASSERT_EQ(holder->Take({dir.path()}, nullptr), LockOutcome::kTaken);
  std::thread release([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    holder.reset();
  });
  FolderLocks waiter;
  bool noticed = false;
  EXPECT_EQ(waiter.Take({dir.path()}, [&](const std::string& folder) { noticed = folder == dir.path(); }), LockOutcome::kTaken);
  // The notice comes only before a wait, so this shows that the waiter really met the lock.
  EXPECT_TRUE(noticed);
  release.join();
}

TEST(FolderLocks, AKilledHoldersLockIsFreeAtOnce) {
  // With no wait, the first Take below gives up at once, and the last must succeed without waiting
  // for the lock to come free.
  LockWaitFor wait("0");
  ScratchDir dir;
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    FolderLocks locks;
    // _exit ends the child without running the exit handlers it copied from the test program.
    if (locks.Take({dir.path()}, nullptr) != LockOutcome::kTaken) ::_exit(1);
    (void)!::write(ready[1], "k", 1);
    for (;;) ::pause();
  }
  char byte = 0;
  // Blocks until the child has its lock; without this the parent could take the folder first.
  ASSERT_EQ(::read(ready[0], &byte, 1), 1);
  FolderLocks before;
  EXPECT_EQ(before.Take({dir.path()}, nullptr), LockOutcome::kHeld);
  ::kill(child, SIGKILL);
  // Once the child has been waited for, its descriptors are closed and the lock is gone.
  int status = 0;
  ::waitpid(child, &status, 0);
  FolderLocks after;
  EXPECT_EQ(after.Take({dir.path()}, nullptr), LockOutcome::kTaken);
  ::close(ready[0]);
  ::close(ready[1]);
}

TEST(FolderLocks, AFolderThatCannotBeLockedIsUsedWithoutTheLock) {
  ::setenv("QV_LOCK_REFUSED", "1", 1);
  ScratchDir dir;
  FolderLocks locks;
  // kTaken alone does not mean that a lock is held: a caller who needs to know must look at
  // Unlocked().
  EXPECT_EQ(locks.Take({dir.path()}, nullptr), LockOutcome::kTaken);
  ::unsetenv("QV_LOCK_REFUSED");
  ASSERT_EQ(locks.Unlocked().size(), 1u);
  EXPECT_EQ(locks.Unlocked()[0], dir.path());
  // Nothing held: another run is not kept out.
  FolderLocks other;
  // The first object is still alive here, so this succeeds only because it kept no lock.
  EXPECT_EQ(other.Take({dir.path()}, nullptr), LockOutcome::kTaken);
  EXPECT_TRUE(other.Unlocked().empty());
}

}  // namespace
}  // namespace pc

// One writer at a time in a folder: a run that creates, replaces or removes
// files there first locks the folder itself (flock on the folder opened for
// reading). That covers a file that does not exist yet and every temporary
// beside it, needs no lock file and leaves nothing behind.
#pragma once
#include <sys/types.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "pc/lock_wait.h"

namespace pc {

// The folder in which a file's replacement happens: that of the file the name
// leads to, symbolic links followed.
std::string FolderOfFile(std::string_view name);

// Called once, before the first wait, with the folder waited for.
using FolderWaitNotice = std::function<void(const std::string& folder)>;

class FolderLocks {
 public:
  FolderLocks() = default;
  FolderLocks(const FolderLocks&) = delete;
  FolderLocks& operator=(const FolderLocks&) = delete;
  ~FolderLocks() { Release(); }

  // Locks every folder (one named twice, under any name, once), in the order
  // of their device and inode numbers, so two runs never wait for each other
  // in a circle; the notice is called once, before the first wait. kHeld:
  // nothing stays locked and HeldFolder() names the folder. A folder that
  // does not exist is passed over (what the run does there fails on its
  // own); one that cannot be opened or locked is used without the lock and
  // listed in Unlocked(), and the result is still kTaken.
  LockOutcome Take(const std::vector<std::string>& folders, const FolderWaitNotice& notice);
  const std::string& HeldFolder() const { return held_; }
  const std::vector<std::string>& Unlocked() const { return unlocked_; }
  void Release();

 private:
  struct Held {
    int fd;
    dev_t device;
    ino_t inode;
  };
  std::vector<Held> held_folders_;
  std::string held_;
  std::vector<std::string> unlocked_;
};

}  // namespace pc

/*
 * Finds the folder a file really lies in and locks sets of folders through open descriptors. Take
 * opens them all, sorts them by identity, then waits for each lock in turn and reports each one
 * gained to kept_listing. Release undoes both, and also runs first in Take and in the destructor.
 */
#include "pc/folder_lock.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <tuple>

#include "pc/file_lock.h"
#include "pc/files.h"
#include "pc/kept_listing.h"

namespace pc {
namespace {

struct OpenFolder {
  int fd = -1;
  dev_t device = 0;
  ino_t inode = 0;
  std::string name;
};

int OpenForLocking(const std::string& folder) {
  int fd;
  do {
    fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

}  // namespace

std::string FolderOfFile(std::string_view name) {
  // A name that cannot be followed: its own folder (what the run does there
  // fails on its own).
  std::string file;
  if (LinkedFile(name, file) != 0) file = FullPath(name);
  const std::size_t slash = file.rfind('/');
  if (slash == std::string::npos) return ".";
  // "/a.txt" gives "/", "/d/a.txt" gives "/d".
  return slash == 0 ? std::string("/") : file.substr(0, slash);
}

LockOutcome FolderLocks::Take(const std::vector<std::string>& folders, const FolderWaitNotice& notice) {
  // A lock kept from an earlier Take would make this one wait for itself.
  Release();
  std::vector<OpenFolder> open;
  for (const std::string& folder : folders) {
    const int fd = OpenForLocking(folder);
    if (fd < 0) {
      if (errno != ENOENT && errno != ENOTDIR) unlocked_.push_back(folder);
      continue;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
      ::close(fd);
      unlocked_.push_back(folder);
      continue;
    }
    open.push_back({fd, info.st_dev, info.st_ino, folder});
  }
  std::sort(open.begin(), open.end(), [](const OpenFolder& a, const OpenFolder& b) {
    return std::tie(a.device, a.inode) < std::tie(b.device, b.inode);
  });
  bool noticed = false;
  for (std::size_t i = 0; i < open.size(); ++i) {
    const OpenFolder& f = open[i];
    // Sorting put duplicates side by side. A second descriptor of one folder would have a flock of
    // its own and wait for the first.
    if (i > 0 && f.device == open[i - 1].device && f.inode == open[i - 1].inode) {
      ::close(f.fd);
      continue;
    }
    const LockOutcome outcome = WaitForLock(
        [fd = f.fd] { return TryFlock(fd, true); },
        [&noticed, &notice, &f] {
          if (!noticed && notice) notice(f.name);
          noticed = true;
        });
    if (outcome == LockOutcome::kTaken) {
      held_folders_.push_back({f.fd, f.device, f.inode});
      kept_listing::Hold(f.device, f.inode, f.name);
      continue;
    }
    ::close(f.fd);
    if (outcome == LockOutcome::kRefused) {
      unlocked_.push_back(f.name);
      continue;
    }
    // Folders not yet reached are only in open, so Release would not close them.
    for (std::size_t j = i + 1; j < open.size(); ++j) ::close(open[j].fd);
    Release();
    // Set after Release, which clears it.
    held_ = f.name;
    return LockOutcome::kHeld;
  }
  return LockOutcome::kTaken;
}

void FolderLocks::Release() {
  for (const Held& h : held_folders_) {
    // The listing goes while the lock still stands: were the descriptor closed first, another run
    // could change names it still answers for.
    kept_listing::Release(h.device, h.inode);
    ::close(h.fd);  // the lock goes with the descriptor
  }
  held_folders_.clear();
  held_.clear();
  unlocked_.clear();
}

}  // namespace pc

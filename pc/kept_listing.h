// A run's own case-blind listing of a folder, made once and kept up to date
// with the run's own creates, renames and removes, in place of a scan of
// the folder for every name that is not there as typed.
//
// A listing is trusted only where nothing but this run changes the names it
// answers for:
// - in a folder the run holds locked (pc/folder_lock.h), for the names the
//   run's replacements take as their own (the file, its backup, the pending
//   backup, the temporaries): another run changes them only under the same
//   lock. The listing is made after the lock is taken, never before;
// - while a ListingScope lives (the few look-ups of one step, such as a
//   replacement's plan), for every name.
// Another program may still create a name beside the run: the exact name is
// always looked up first, so what the listing can miss is only a case-twin,
// and then the run makes its own file under the name it gives, the other one
// untouched. Any change of the run's own that fails drops the listing.
#pragma once
#include <sys/stat.h>

#include <string>
#include <string_view>

namespace pc {

class ListingScope {
 public:
  ListingScope();
  ~ListingScope();
  ListingScope(const ListingScope&) = delete;
  ListingScope& operator=(const ListingScope&) = delete;
};

namespace kept_listing {

// The folder with these numbers, named by the full path `path`, is locked
// by this run from now on / no more.
void Hold(dev_t device, ino_t inode, const std::string& path);
void Release(dev_t device, ino_t inode);

// The full path of a folder this run holds locked that `folder` names
// without regard to case, or empty. The run stays in the folder it locked
// though a case-twin of the folder (or of one above it) appears beside it.
std::string HeldFolderNamed(std::string_view folder);

// The full path of a name a replacement of this run makes or replaces.
void TakeAsOwn(std::string_view path);

// Whether a kept listing answers for `name` in `folder` (folder_info: the
// folder's status, just taken); then `code` is 0 or the error of the
// listing, and `match` the entry that name means (empty: none).
bool Find(const std::string& folder, const struct stat& folder_info, const std::string& name, std::string& match,
          int& code);

// The run's own changes, by full path on disk; Unsure after a change that
// failed (what it did is not known).
void Created(const std::string& path);
void Removed(const std::string& path);
void Unsure(const std::string& path);

}  // namespace kept_listing
}  // namespace pc

// Full paths and the case-blind lookup of names on disk.
//
// The programs hold names in capitals, as DOS did, while the files on a Linux
// disk keep whatever case they were made with. Every operation therefore goes
// through ResolveOnDisk: each component that exists is matched without regard
// to the case of ASCII letters. An exact match wins; among several others the
// first in byte order is taken, so the choice never depends on the order in
// which the directory happens to list its entries. A folder that cannot be
// listed may hold the name in another case: that is an error of the name,
// never taken for its absence.
//
// Listing a large directory costs far more than the file operation it serves,
// and a run names files in the same few directories over and over. A run's
// own listing answers where it is kept (pc/kept_listing.h); elsewhere the
// answer for a directory is remembered, but only for one whose entries have
// not changed for a while, and is used only while the directory's change times
// are still the ones it had: any later change of its entries gives them a
// later time, however coarse the file system's clock.
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "pc/error_reason.h"
#include "pc/files.h"
#include "pc/kept_listing.h"
#include "pc/name_look_up.h"

namespace pc {

bool EqualIgnoringCase(std::string_view a, std::string_view b) {
  const auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

namespace {

bool backslash_separates = true;

// What the last name that could not be resolved failed at, when that was
// not the name's own look-up.
struct FolderFailure {
  std::string given;   // the name as the caller gave it
  std::string folder;  // empty: the current folder
  int code = 0;
  bool listing = false;  // the folder could not be listed (else not looked up)
};
FolderFailure last_failure;

int CurrentDirectory(std::string& path) {
  std::vector<char> buffer(4096);
  for (;;) {
    if (getcwd(buffer.data(), buffer.size()) != nullptr) {
      path = buffer.data();
      return 0;
    }
    if (errno != ERANGE || buffer.size() > (1u << 20)) return errno;
    buffer.resize(buffer.size() * 2);
  }
}

std::vector<std::string> SplitComponents(std::string_view path) {
  std::vector<std::string> parts;
  std::string current;
  for (char c : path) {
    if (IsSeparator(c)) {
      if (!current.empty()) parts.push_back(current);
      current.clear();
    } else {
      current.push_back(c);
    }
  }
  if (!current.empty()) parts.push_back(current);
  return parts;
}

// The entry of directory `dir` that `name` means without regard to case
// into match (empty when there is none); 0 or the error of the listing.
int FindIgnoringCase(const std::string& dir, const std::string& name, std::string& match) {
  match.clear();
  bool found = false;
  return ListFolder(dir, [&](std::string_view candidate) {
    if (!EqualIgnoringCase(candidate, name)) return;
    if (!found || candidate < match) match = std::string(candidate);
    found = true;
  });
}

// Seconds a directory must have stood unchanged before its answers are kept:
// more than the time stamp granularity of any file system that matches names
// exactly, plus a clock tick.
constexpr time_t kSettledSeconds = 3;
constexpr std::size_t kRemembered = 64;

struct Remembered {
  dev_t device;
  ino_t inode;
  timespec modified;
  timespec changed;
  std::string dir, name, match;
};
std::vector<Remembered> remembered;

bool SameTime(const timespec& a, const timespec& b) { return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec; }

bool Unchanged(const Remembered& r, const struct stat& info) {
  return r.device == info.st_dev && r.inode == info.st_ino && SameTime(r.modified, info.st_mtim) &&
         SameTime(r.changed, info.st_ctim);
}

bool Settled(const timespec& when, const timespec& now) {
  return when.tv_sec < now.tv_sec - kSettledSeconds;
}

// The time is taken before the directory is looked at, so it is never later
// than a listing made after.
struct Now {
  timespec time{};
  bool known = false;
};
Now TimeNow() {
  Now now;
  now.known = clock_gettime(CLOCK_REALTIME, &now.time) == 0;
  return now;
}

// FindIgnoringCase, answered from the run's kept listing or an earlier
// listing where that is still true; info: the directory's status, taken
// after the time now.
int FindIgnoringCaseIn(const std::string& dir, const struct stat& info, const Now& now, const std::string& name,
                       std::string& match) {
  if (int code = 0; kept_listing::Find(dir, info, name, match, code)) return code;
  for (const Remembered& r : remembered) {
    if (r.name == name && r.dir == dir && Unchanged(r, info)) {
      match = r.match;
      return 0;
    }
  }
  if (const int code = FindIgnoringCase(dir, name, match); code != 0) return code;
  if (now.known && Settled(info.st_mtim, now.time) && Settled(info.st_ctim, now.time)) {
    if (remembered.size() >= kRemembered) remembered.clear();
    remembered.push_back({info.st_dev, info.st_ino, info.st_mtim, info.st_ctim, dir, name, match});
  }
  return 0;
}

int FindIgnoringCaseRemembered(const std::string& dir, const std::string& name, std::string& match) {
  const Now now = TimeNow();
  struct stat info {};
  if (const int code = StatOf(dir.empty() ? "/" : dir, info); code != 0) return code;
  return FindIgnoringCaseIn(dir, info, now, name, match);
}

int Failed(std::string_view given, std::string folder, int code, bool listing) {
  last_failure = {std::string(given), std::move(folder), code, listing};
  return code;
}

}  // namespace

void TakeBackslashAsCharacter() { backslash_separates = false; }
bool IsSeparator(char c) { return c == '/' || (c == '\\' && backslash_separates); }

int FullPath(std::string_view name, std::string& full) {
  std::string joined;
  if (name.empty() || !IsSeparator(name[0])) {
    if (const int code = CurrentDirectory(joined); code != 0) return code;
    joined.push_back('/');
  }
  joined.append(name);
  std::vector<std::string> kept;
  for (std::string& part : SplitComponents(joined)) {
    if (part == ".") continue;
    if (part == "..") {
      if (!kept.empty()) kept.pop_back();
      continue;
    }
    kept.push_back(std::move(part));
  }
  full.clear();
  for (const std::string& part : kept) {
    full.push_back('/');
    full.append(part);
  }
  if (full.empty()) full = "/";
  return 0;
}

std::string FullPath(std::string_view name) {
  std::string full;
  // Where the current folder is gone, a relative name stays as it was given.
  return FullPath(name, full) == 0 ? full : std::string(name);
}

int ResolveOnDisk(std::string_view name, std::string& resolved) {
  last_failure = {};
  std::string full;
  if (const int code = FullPath(name, full); code != 0) return Failed(name, "", code, false);
  std::vector<std::string> parts = SplitComponents(full);
  // "WORDS." is "WORDS": the programs add the dot to names without extension.
  if (!parts.empty()) {
    std::string& last = parts.back();
    if (last.size() >= 2 && last.back() == '.' && last[last.size() - 2] != '.') last.pop_back();
  }
  // The usual cases at the cost of a look-up or two: the name there as typed,
  // or its folder there as typed and only the last component to be matched.
  if (!parts.empty()) {
    std::string whole;
    for (const std::string& part : parts) whole += "/" + part;
    const Now now = TimeNow();
    struct stat info {};
    const int code = LstatOf(whole, info);
    if (code == 0) {
      resolved = std::move(whole);
      return 0;
    }
    std::string folder = whole.substr(0, whole.rfind('/'));
    struct stat folder_info {};
    int folder_code = code == ENOENT ? StatOf(folder.empty() ? "/" : folder, folder_info) : code;
    if (folder_code == ENOENT) {
      if (std::string held = kept_listing::HeldFolderNamed(folder); !held.empty()) {
        std::string exact = held + "/" + parts.back();
        if (LstatOf(exact, info) == 0) {
          resolved = std::move(exact);
          return 0;
        }
        folder = std::move(held);
        folder_code = StatOf(folder, folder_info);
      }
    }
    if (folder_code == 0 && S_ISDIR(folder_info.st_mode)) {
      std::string match;
      const int found = FindIgnoringCaseIn(folder, folder_info, now, parts.back(), match);
      if (found != 0 && !NothingThere(found)) return Failed(name, folder.empty() ? "/" : folder, found, true);
      resolved = folder + "/" + (found == 0 && !match.empty() ? match : parts.back());
      return 0;
    }
  }
  std::string path;
  bool resolving = true;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    const std::string& part = parts[i];
    std::string exact = path + "/" + part;
    if (resolving) {
      struct stat info {};
      int code = LstatOf(exact, info);
      if (code == ENOENT) {
        std::string match;
        code = FindIgnoringCaseRemembered(path, part, match);
        // A folder that cannot be listed could hold the name in another
        // case: the name is not known to be absent.
        if (code != 0 && !NothingThere(code)) return Failed(name, path.empty() ? "/" : path, code, true);
        if (code == 0 && !match.empty()) {
          path += "/" + match;
          continue;
        }
        resolving = false;  // nothing below a missing component can exist
      } else if (code == ENOTDIR) {
        resolving = false;  // a component is a file
      } else if (code != 0) {
        // The name's own look-up is the caller's to name; a folder's is told.
        return i + 1 == parts.size() ? code : Failed(name, exact, code, false);
      }
    }
    path = std::move(exact);
  }
  resolved = path.empty() ? "/" : path;
  return 0;
}

namespace {

// Whether the last failure was that of a folder the name needed: met for the
// name itself, or for a name beside it or below that folder (a temporary's
// beside a dictionary).
bool FailedOnFolder(std::string_view name, int code) {
  const FolderFailure& f = last_failure;
  if (f.code != code || f.code == 0) return false;
  if (f.given == name) return true;
  const std::string full = FullPath(name);
  if (full == FullPath(f.given)) return true;
  return !f.folder.empty() && full.size() > f.folder.size() && full.compare(0, f.folder.size(), f.folder) == 0 &&
         (f.folder == "/" || full[f.folder.size()] == '/');
}

}  // namespace

std::string FailedFolder(std::string_view name, int code) {
  if (!FailedOnFolder(name, code)) return {};
  return last_failure.folder.empty() ? "the current folder" : last_failure.folder;
}

std::string FailureText(std::string_view name, int code) {
  std::string text(name);
  if (FailedOnFolder(name, code)) {
    const FolderFailure& f = last_failure;
    if (f.folder.empty()) {
      text += ": cannot find the current folder";
    } else {
      text += (f.listing ? ": cannot list the folder " : ": cannot look up the folder ") + f.folder;
    }
  }
  return text + ": " + ErrorReason(code);
}

}  // namespace pc

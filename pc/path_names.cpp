// Full paths and the case-blind lookup of names on disk.
//
// The programs hold names in capitals, as DOS did, while the files on a Linux
// disk keep whatever case they were made with. Every operation therefore goes
// through ResolveOnDisk: each component that exists is matched without regard
// to the case of ASCII letters. An exact match wins; among several others the
// first in byte order is taken, so the choice never depends on the order in
// which the directory happens to list its entries.
//
// Listing a large directory costs far more than the file operation it serves,
// and a run names files in the same few directories over and over. The answer
// for a directory is therefore remembered, but only for one whose entries have
// not changed for a while, and is used only while the directory's change times
// are still the ones it had: any later change of its entries gives them a
// later time, however coarse the file system's clock.
#include <dirent.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "pc/files.h"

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

std::string CurrentDirectory() {
  std::vector<char> buffer(4096);
  for (;;) {
    if (getcwd(buffer.data(), buffer.size()) != nullptr) return std::string(buffer.data());
    if (errno != ERANGE || buffer.size() > (1u << 20)) return "/";
    buffer.resize(buffer.size() * 2);
  }
}

std::vector<std::string> SplitComponents(std::string_view path) {
  std::vector<std::string> parts;
  std::string current;
  for (char c : path) {
    if (c == '/' || c == '\\') {
      if (!current.empty()) parts.push_back(current);
      current.clear();
    } else {
      current.push_back(c);
    }
  }
  if (!current.empty()) parts.push_back(current);
  return parts;
}

bool Exists(const std::string& path) {
  struct stat info {};
  return lstat(path.c_str(), &info) == 0;
}

// The entry of directory `dir` that `name` means without regard to case, or
// an empty string when there is none.
std::string FindIgnoringCase(const std::string& dir, const std::string& name) {
  DIR* listing = opendir(dir.empty() ? "/" : dir.c_str());
  if (listing == nullptr) return {};
  std::string best;
  bool found = false;
  while (dirent* entry = readdir(listing)) {
    std::string_view candidate(entry->d_name);
    if (candidate == "." || candidate == "..") continue;
    if (!EqualIgnoringCase(candidate, name)) continue;
    if (!found || candidate < best) best = std::string(candidate);
    found = true;
  }
  closedir(listing);
  return best;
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

// FindIgnoringCase, answered from an earlier listing where that is still true.
std::string FindIgnoringCaseRemembered(const std::string& dir, const std::string& name) {
  struct stat info {};
  timespec now{};
  // The time is taken before the directory is looked at, so it is never
  // later than the listing below.
  const bool known = clock_gettime(CLOCK_REALTIME, &now) == 0 &&
                     ::stat(dir.empty() ? "/" : dir.c_str(), &info) == 0;
  if (known) {
    for (const Remembered& r : remembered) {
      if (r.name == name && r.dir == dir && Unchanged(r, info)) return r.match;
    }
  }
  std::string match = FindIgnoringCase(dir, name);
  if (known && Settled(info.st_mtim, now) && Settled(info.st_ctim, now)) {
    if (remembered.size() >= kRemembered) remembered.clear();
    remembered.push_back({info.st_dev, info.st_ino, info.st_mtim, info.st_ctim, dir, name, match});
  }
  return match;
}

}  // namespace

std::string FullPath(std::string_view name) {
  std::string joined;
  if (name.empty() || (name[0] != '/' && name[0] != '\\')) {
    joined = CurrentDirectory();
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
  std::string result;
  for (const std::string& part : kept) {
    result.push_back('/');
    result.append(part);
  }
  return result.empty() ? "/" : result;
}

std::string ResolveOnDisk(std::string_view name) {
  std::vector<std::string> parts = SplitComponents(FullPath(name));
  // "WORDS." is "WORDS": the programs add the dot to names without extension.
  if (!parts.empty()) {
    std::string& last = parts.back();
    if (last.size() >= 2 && last.back() == '.' && last[last.size() - 2] != '.') last.pop_back();
  }
  std::string path;
  bool resolving = true;
  for (const std::string& part : parts) {
    std::string exact = path + "/" + part;
    if (resolving && !Exists(exact)) {
      std::string match = FindIgnoringCaseRemembered(path, part);
      if (match.empty()) {
        resolving = false;  // nothing below a missing component can exist
      } else {
        path += "/" + match;
        continue;
      }
    }
    path = std::move(exact);
  }
  return path.empty() ? "/" : path;
}

}  // namespace pc

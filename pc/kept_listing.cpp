#include "pc/kept_listing.h"

#include <algorithm>
#include <mutex>
#include <cstdint>
#include <unordered_set>
#include <vector>

#include "pc/files.h"
#include "pc/name_look_up.h"

namespace pc {
namespace {

// The entries' names one after another in one buffer, each by its place,
// and found among those of its length (removed since: marked gone): a
// folder of thousands is read in one pass and asked dozens of times.
class Names {
 public:
  void Add(std::string_view name) {
    if (name.size() >= by_length_.size()) by_length_.resize(name.size() + 1);
    by_length_[name.size()].push_back({static_cast<std::uint32_t>(bytes_.size()), false});
    bytes_.append(name);
  }
  void Remove(std::string_view name) {
    if (name.size() >= by_length_.size()) return;
    for (Entry& e : by_length_[name.size()])
      if (!e.gone && View(e, name.size()) == name) e.gone = true;
  }
  bool Has(std::string_view name) const {
    if (name.size() >= by_length_.size()) return false;
    for (const Entry& e : by_length_[name.size()])
      if (!e.gone && View(e, name.size()) == name) return true;
    return false;
  }
  // The entry that name means without regard to case, the first in byte
  // order among several; empty when there is none.
  std::string Match(std::string_view name) const {
    if (name.empty() || name.size() >= by_length_.size()) return {};
    std::string_view best;
    bool found = false;
    for (const Entry& e : by_length_[name.size()]) {
      if (e.gone) continue;
      const std::string_view entry = View(e, name.size());
      if (!EqualIgnoringCase(entry, name)) continue;
      if (!found || entry < best) best = entry;
      found = true;
    }
    return std::string(best);
  }
  void Clear() {
    by_length_.clear();
    bytes_.clear();
  }

 private:
  struct Entry {
    std::uint32_t at;
    bool gone;
  };
  std::string_view View(const Entry& e, std::size_t length) const {
    return std::string_view(bytes_).substr(e.at, length);
  }
  std::vector<std::vector<Entry>> by_length_;
  std::string bytes_;
};

struct Kept {
  dev_t device = 0;
  ino_t inode = 0;
  bool held = false;    // locked by this run
  bool listed = false;  // names is the listing
  std::string held_path;  // the full path it was locked under
  std::string folder;   // the path it was listed under
  Names names;
};

struct State {
  std::mutex guard;
  std::vector<Kept> kept;
  int scopes = 0;
  // Lower-cased full paths of the replacements' own names.
  std::unordered_set<std::string> own;
};
// Never destroyed: a lock held in a static object is given up at the exit,
// after the other statics are gone.
State& TheState() {
  static State* const state = new State;
  return *state;
}
std::mutex& guard = TheState().guard;
std::vector<Kept>& kept = TheState().kept;
int& scopes = TheState().scopes;
std::unordered_set<std::string>& own = TheState().own;
// More than any run's replacements name: past it the set starts again, and
// a name not in it is only scanned for as any other.
constexpr std::size_t kOwnLimit = 4096;

std::string Lower(std::string_view text) {
  std::string lower(text);
  for (char& c : lower)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return lower;
}

std::string Joined(const std::string& folder, const std::string& name) {
  return (folder == "/" ? "" : folder) + "/" + name;
}

Kept* ByNumbers(dev_t device, ino_t inode) {
  for (Kept& k : kept)
    if (k.device == device && k.inode == inode) return &k;
  return nullptr;
}

// The kept listing of the folder a path lies in, or nullptr; found by the
// folder's path, else (another path to the same folder) by its numbers.
// unsure: the folder could not be looked up.
Kept* ListingOf(const std::string& path, bool& unsure) {
  unsure = false;
  const std::size_t slash = path.rfind('/');
  const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
  bool any = false;
  for (Kept& k : kept) {
    if (!k.listed) continue;
    if (k.folder == folder) return &k;
    any = true;
  }
  if (!any) return nullptr;
  struct stat info {};
  if (StatOf(folder, info) != 0) {
    unsure = true;
    return nullptr;
  }
  Kept* k = ByNumbers(info.st_dev, info.st_ino);
  return k != nullptr && k->listed ? k : nullptr;
}

std::string LastPart(const std::string& path) { return path.substr(path.rfind('/') + 1); }

void DropAllListings() {
  for (Kept& k : kept) {
    k.listed = false;
    k.names.Clear();
  }
}

// The listing a change of `path` falls in (nullptr: none); every listing
// dropped when the path's folder could not be told. Under the guard.
Kept* ListingChangedBy(const std::string& path) {
  bool unsure = false;
  Kept* k = ListingOf(path, unsure);
  if (unsure) DropAllListings();
  return k;
}

}  // namespace

ListingScope::ListingScope() {
  const std::lock_guard<std::mutex> lock(guard);
  ++scopes;
}

ListingScope::~ListingScope() {
  const std::lock_guard<std::mutex> lock(guard);
  if (--scopes > 0) return;
  kept.erase(std::remove_if(kept.begin(), kept.end(), [](const Kept& k) { return !k.held; }), kept.end());
}

namespace kept_listing {

void Hold(dev_t device, ino_t inode, const std::string& path) {
  const std::lock_guard<std::mutex> lock(guard);
  Kept* k = ByNumbers(device, inode);
  if (k == nullptr) {
    kept.push_back({device, inode, false, false, {}, {}, {}});
    k = &kept.back();
  }
  if (!path.empty() && path[0] == '/') k->held_path = path;
  // A listing made before the lock is not one made under it.
  k->held = true;
  k->listed = false;
  k->names.Clear();
}

void Release(dev_t device, ino_t inode) {
  const std::lock_guard<std::mutex> lock(guard);
  kept.erase(std::remove_if(kept.begin(), kept.end(),
                            [&](const Kept& k) { return k.device == device && k.inode == inode; }),
             kept.end());
  if (std::none_of(kept.begin(), kept.end(), [](const Kept& k) { return k.held; })) own.clear();
}

std::string HeldFolderNamed(std::string_view folder) {
  const std::lock_guard<std::mutex> lock(guard);
  for (const Kept& k : kept)
    if (k.held && !k.held_path.empty() && EqualIgnoringCase(k.held_path, folder)) return k.held_path;
  return {};
}

void TakeAsOwn(std::string_view path) {
  const std::lock_guard<std::mutex> lock(guard);
  if (own.size() >= kOwnLimit) own.clear();
  own.insert(Lower(path));
}

bool Find(const std::string& folder, const struct stat& folder_info, const std::string& name, std::string& match,
          int& code) {
  const std::lock_guard<std::mutex> lock(guard);
  Kept* k = ByNumbers(folder_info.st_dev, folder_info.st_ino);
  const bool trusted = scopes > 0 || (k != nullptr && k->held && own.count(Lower(Joined(folder, name))) > 0);
  if (!trusted) return false;
  if (k == nullptr) {
    kept.push_back({folder_info.st_dev, folder_info.st_ino, false, false, {}, {}, {}});
    k = &kept.back();
  }
  if (!k->listed) {
    Names names;
    code = ListFolder(folder.empty() ? "/" : folder, [&names](std::string_view entry) { names.Add(entry); });
    if (code != 0) return true;
    k->names = std::move(names);
    k->folder = folder.empty() ? "/" : folder;
    k->listed = true;
  }
  code = 0;
  match = k->names.Match(name);
  return true;
}

void Created(const std::string& path) {
  const std::lock_guard<std::mutex> lock(guard);
  Kept* k = ListingChangedBy(path);
  if (k == nullptr) return;
  const std::string name = LastPart(path);
  if (!k->names.Has(name)) k->names.Add(name);
}

void Removed(const std::string& path) {
  const std::lock_guard<std::mutex> lock(guard);
  Kept* k = ListingChangedBy(path);
  if (k == nullptr) return;
  const std::string name = LastPart(path);
  k->names.Remove(name);
}

void Unsure(const std::string& path) {
  const std::lock_guard<std::mutex> lock(guard);
  Kept* k = ListingChangedBy(path);
  if (k == nullptr) return;
  k->listed = false;
  k->names.Clear();
}

}  // namespace kept_listing
}  // namespace pc

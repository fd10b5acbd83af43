// A folder of the program's own cache (under plain paths: no case-blind
// search). Its files are written whole beside their name and renamed into
// place, and are never changed afterwards: a file someone has mapped is
// replaced or removed, never cut short. Errors are returned, never fatal:
// a cache that cannot be used is only slower.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace pc {

// The folder and those above it, made when missing (the owner's only); 0 or
// the error number.
int MakeCacheFolder(const std::string& path);

// The pieces one after the other into a new file beside `path` (a name no
// other run takes), renamed onto `path` when all are written; nothing is
// left behind on a failure. 0 or the error number.
int WriteCacheFile(const std::string& path, std::span<const std::string_view> pieces);

struct CacheEntry {
  std::string name;  // within the folder
  std::uint64_t bytes = 0;
  std::int64_t used_ns = 0;  // the time of its last use (or of its writing)
};
// The folder's plain files. 0 or the error number.
int ListCacheFolder(const std::string& path, std::vector<CacheEntry>& entries);

// Unlinks; a file already gone is no error.
int RemoveCacheFile(const std::string& path);
// Marks the file as just used (its times, not its bytes).
int MarkCacheFileUsed(const std::string& path);
// The time now, as the entries' times count it.
std::int64_t CacheClockNs();

}  // namespace pc

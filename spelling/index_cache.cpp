/*
 * Keeps each dictionary's index in a file named by the dictionary's hash and size, so a look-up
 * needs only the path and no listing. Store writes a file and then calls Evict, which removes
 * files in the order of use that Find keeps up by marking what it hands out. The object holds just
 * the folder and the limit; an empty folder turns the cache off, so that look-ups miss and Store
 * gives ENOENT.
 */
#include "spelling/index_cache.h"

#include <algorithm>
#include <cerrno>
#include <vector>

#include "pc/cache_files.h"
#include "pc/mapped_file.h"

namespace dictionary_tool {

std::string IndexCacheFolder(std::string_view xdg_cache_home, std::string_view home) {
  if (!xdg_cache_home.empty() && xdg_cache_home.front() == '/') return std::string(xdg_cache_home) + "/qvdict";
  if (!home.empty()) return std::string(home) + "/.cache/qvdict";
  return {};
}

IndexCache::IndexCache(std::string folder, std::uint64_t most_bytes)
    : folder_(std::move(folder)), most_bytes_(most_bytes) {}

std::string IndexCache::PathOf(const suggest::DictionaryKey& dictionary) const {
  return folder_ + "/" + dictionary.hash.Hex() + "-" + std::to_string(dictionary.size) + ".index";
}

bool IndexCache::FoundSound(const suggest::DictionaryKey& dictionary) const {
  if (folder_.empty()) return false;
  std::string start;
  // Only the header is read here, so a yes does not promise that Find will accept the arrays after
  // it.
  if (pc::ReadFileStart(PathOf(dictionary), suggest::kIndexHeaderBytes, start) != 0) return false;
  return suggest::JudgeIndexHeader(start, dictionary) == suggest::IndexFileVerdict::kSound;
}

std::unique_ptr<suggest::IndexData> IndexCache::Find(const suggest::DictionaryKey& dictionary,
                                                     const suggest::WordList::Share& share) const {
  if (folder_.empty()) return nullptr;
  // Shared, because `bytes` is a view into the mapping and the index made from it may outlive this
  // call.
  auto mapped = std::make_shared<pc::MappedFile>();
  const std::string path = PathOf(dictionary);
  if (mapped->Map(path) != 0) return nullptr;
  suggest::IndexFileVerdict verdict{};
  const std::string_view bytes = mapped->Bytes();
  std::unique_ptr<suggest::IndexData> index = suggest::IndexOfFile(bytes, dictionary, mapped, share, verdict);
  // Used: the last to be evicted. A failure here costs nothing but order.
  if (index) (void)pc::MarkCacheFileUsed(path);
  return index;
}

int IndexCache::Store(const suggest::IndexData& index, const suggest::DictionaryKey& dictionary,
                      const suggest::WordList::Share& share) const {
  if (folder_.empty()) return ENOENT;
  if (const int code = pc::MakeCacheFolder(folder_); code != 0) return code;
  const suggest::IndexFileImage image = suggest::ImageOfIndex(index, dictionary, share);
  const std::string path = PathOf(dictionary);
  // A run that maps the old file keeps it: the rename only takes the name.
  if (const int code = pc::WriteCacheFile(path, image.pieces); code != 0) return code;
  // The index is stored by now, so trouble in evicting does not change the result.
  Evict(path);
  return 0;
}

// The kept file counts towards the total but is never a candidate, so it stays even when it alone
// is over the limit. With a limit of 256 MiB and three files of 100, the oldest goes and the loop
// ends at 200.
void IndexCache::Evict(const std::string& kept) const {
  std::vector<pc::CacheEntry> entries;
  if (pc::ListCacheFolder(folder_, entries) != 0) return;
  const std::int64_t now = pc::CacheClockNs();
  // The hour is 3.6 million million nanoseconds, too many for 32 bits.
  constexpr std::int64_t kHourNs = std::int64_t{3600} * 1000000000;
  std::uint64_t total = 0;
  std::vector<pc::CacheEntry> indexes;
  for (pc::CacheEntry& e : entries) {
    const std::string path = folder_ + "/" + e.name;
    // A file begun by a run that was killed: no run writes one for an hour.
    if (e.name.find(".index.new-") != std::string::npos) {
      if (now - e.used_ns > kHourNs) (void)pc::RemoveCacheFile(path);
      continue;
    }
    // The length is tested first because size() - 6 would wrap on a shorter name and make compare
    // throw. Files of other names are neither counted nor removed.
    if (e.name.size() < 6 || e.name.compare(e.name.size() - 6, 6, ".index") != 0) continue;
    total += e.bytes;
    if (path != kept) indexes.push_back(std::move(e));
  }
  std::sort(indexes.begin(), indexes.end(), [](const auto& a, const auto& b) { return a.used_ns < b.used_ns; });
  // Only unlinked: a run that has one mapped keeps reading it.
  for (const pc::CacheEntry& e : indexes) {
    if (total <= most_bytes_) break;
    // The total falls only when the removal worked; otherwise the next oldest file goes instead.
    if (pc::RemoveCacheFile(folder_ + "/" + e.name) == 0) total -= e.bytes;
  }
}

}  // namespace dictionary_tool

// The suggestion indexes of dictionaries kept on disk between runs, one
// file for each dictionary content (the hash of its bytes names it), so
// that a start maps the index instead of building it. A file is used only
// when checked whole against the dictionary's bytes; one that is not (torn,
// damaged, foreign, of another layout) is rebuilt and replaced. Files are
// written beside their name and renamed into place, and never changed
// afterwards. Nothing here ends the program: a cache that cannot be read
// or written only means building in memory.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "spelling/suggest/index_file.h"

namespace dictionary_tool {

// $XDG_CACHE_HOME/qvdict, else $HOME/.cache/qvdict; "" when neither is set
// (an XDG_CACHE_HOME that is not an absolute path counts as unset).
std::string IndexCacheFolder(std::string_view xdg_cache_home, std::string_view home);

// What the cache keeps at most: the least recently used files go beyond it.
inline constexpr std::uint64_t kIndexCacheBytes = std::uint64_t{256} << 20;

class IndexCache {
 public:
  // "" for no cache.
  explicit IndexCache(std::string folder, std::uint64_t most_bytes = kIndexCacheBytes);

  // Whether a dictionary of these bytes was found sound before: the header
  // of its index file is whole and names them (an index is written only
  // from bytes checked whole).
  bool FoundSound(const suggest::DictionaryKey& dictionary) const;
  // The index from its file, checked whole; nullptr when there is no sound
  // one. `share` runs the checks side by side.
  std::unique_ptr<suggest::IndexData> Find(const suggest::DictionaryKey& dictionary,
                                           const suggest::WordList::Share& share) const;
  // The index written into the cache, then the oldest files removed while
  // the cache holds more than its most. 0 or the error number.
  int Store(const suggest::IndexData& index, const suggest::DictionaryKey& dictionary,
            const suggest::WordList::Share& share = {}) const;

  const std::string& Folder() const { return folder_; }
  std::string PathOf(const suggest::DictionaryKey& dictionary) const;

 private:
  void Evict(const std::string& kept) const;
  std::string folder_;
  std::uint64_t most_bytes_;
};

}  // namespace dictionary_tool

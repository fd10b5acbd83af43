// A fast 128-bit hash of a file's bytes: what tells one content from another
// when a cache is keyed by what a dictionary holds rather than by its name.
// Not a defence against a forger, only against chance, damage and mix-ups.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace dictionary_tool {

struct ContentHash {
  std::uint64_t low = 0, high = 0;
  bool operator==(const ContentHash&) const = default;
  // 32 hex digits.
  std::string Hex() const;
};

ContentHash HashContent(std::string_view bytes);

}  // namespace dictionary_tool

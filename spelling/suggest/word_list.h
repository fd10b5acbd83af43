// Words side by side in one block of bytes: a dictionary's many short words
// without a heap block and a string header each.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace dictionary_tool::suggest {

// Byte order, as unsigned values, compared in place (the words are short).
inline int CompareBytes(std::string_view a, std::string_view b) {
  const std::size_t n = a.size() < b.size() ? a.size() : b.size();
  for (std::size_t i = 0; i < n; ++i) {
    const auto x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
    if (x != y) return x < y ? -1 : 1;
  }
  return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

class WordList {
 public:
  void Add(std::string_view word) {
    bytes_.append(word);
    ends_.push_back(bytes_.size());
  }
  std::size_t size() const { return ends_.size(); }
  bool empty() const { return ends_.empty(); }
  std::string_view operator[](std::size_t i) const {
    const std::size_t from = i == 0 ? 0 : ends_[i - 1];
    return std::string_view(bytes_).substr(from, ends_[i] - from);
  }
  // The numbers of the words in byte order (equal words in list order).
  std::vector<std::uint32_t> Order() const;
  // The words in byte order, each once; the empty word is none.
  WordList SortedUnique() const;
  // Of a sorted list.
  bool Contains(std::string_view word) const;

 private:
  std::string bytes_;
  std::vector<std::size_t> ends_;
};

}  // namespace dictionary_tool::suggest

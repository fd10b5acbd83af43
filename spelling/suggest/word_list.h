// Words side by side in one block of bytes: a dictionary's many short words
// without a heap block and a string header each.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <span>
#include <string_view>
#include <utility>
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
  WordList() = default;
  WordList(const WordList& other) { *this = other; }
  WordList& operator=(const WordList& other);
  WordList(WordList&& other) noexcept { *this = std::move(other); }
  WordList& operator=(WordList&& other) noexcept;

  // Words that lie elsewhere (a mapped file), word i the bytes from
  // ends[i - 1] (0 for the first) to ends[i]; the caller keeps them.
  static WordList View(std::string_view bytes, std::span<const std::uint32_t> ends);
  // Words laid out so already (ends as for View), taken over.
  static WordList Of(std::string bytes, std::vector<std::uint32_t> ends);

  void Add(std::string_view word) {
    bytes_.append(word);
    ends_.push_back(static_cast<std::uint32_t>(bytes_.size()));
    Show();
  }
  // A word that `make` appends to the given bytes in place.
  template <class Make>
  void AddMade(Make&& make) {
    make(bytes_);
    ends_.push_back(static_cast<std::uint32_t>(bytes_.size()));
    Show();
  }
  // Room for so many more bytes and words, so that adding them moves none.
  void Reserve(std::size_t bytes, std::size_t words) {
    bytes_.reserve(bytes_.size() + bytes);
    ends_.reserve(ends_.size() + words);
    Show();
  }
  // The words of another list after these.
  void Append(const WordList& other);
  std::size_t size() const { return shown_ends_.size(); }
  bool empty() const { return shown_ends_.empty(); }
  std::string_view operator[](std::size_t i) const {
    const std::uint32_t from = i == 0 ? 0 : shown_ends_[i - 1];
    return shown_bytes_.substr(from, shown_ends_[i] - from);
  }
  // All the words' bytes one after the other, and where each ends.
  std::string_view Bytes() const { return shown_bytes_; }
  std::span<const std::uint32_t> Ends() const { return shown_ends_; }
  // The numbers of the words in byte order (equal words in list order).
  // `share`, when given, runs its n jobs side by side (the parts of the
  // sort below the first byte are independent).
  using Share = std::function<void(std::size_t n, const std::function<void(std::size_t)>& job)>;
  std::vector<std::uint32_t> Order(const Share& share = {}) const;
  // The words in byte order, each once; the empty word is none.
  WordList SortedUnique(const Share& share = {}) const;
  // Of a sorted list.
  bool Contains(std::string_view word) const;

 private:
  void Show() {
    shown_bytes_ = bytes_;
    shown_ends_ = ends_;
  }
  std::string bytes_;
  std::vector<std::uint32_t> ends_;
  // What is read: the list's own bytes and ends, or a view's.
  std::string_view shown_bytes_;
  std::span<const std::uint32_t> shown_ends_;
};

}  // namespace dictionary_tool::suggest

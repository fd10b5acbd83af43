// The words a change passed over, named in its summary: the first few as
// they were read, and how many more.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace dictionary_tool {

class SkippedWords {
 public:
  // A word as read (code page 865).
  void Add(std::string_view word);
  // Those of a later part of the input.
  void Append(const SkippedWords& later);
  std::uint64_t Count() const { return count_; }
  // "2 words skipped: WHY: w1, w2" or "7 words skipped: WHY: w1, w2, w3 and
  // 4 more", in UTF-8; empty for none.
  std::string Line(std::string_view why) const;

  static constexpr std::size_t kNamed = 3;

 private:
  std::uint64_t count_ = 0;
  std::vector<std::string> first_;
};

}  // namespace dictionary_tool

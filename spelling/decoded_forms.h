// Coded forms of a dictionary's words as its chains give them, kept one
// after the other in one string, and the one search over them: by halves
// through a stretch in ascending order (the forms of one bin), so that a
// word is looked up without another walk of its chain.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace dictionary_tool {

class DecodedForms {
 public:
  void Reserve(std::size_t bytes, std::size_t forms) {
    bytes_.reserve(bytes);
    ends_.reserve(forms);
  }
  void Add(std::string_view coded) {
    bytes_.append(coded);
    ends_.push_back(static_cast<std::uint32_t>(bytes_.size()));
  }
  // Gives back the room reserved beyond what the forms take.
  void ShrinkToFit() {
    bytes_.shrink_to_fit();
    ends_.shrink_to_fit();
  }
  std::uint32_t Count() const { return static_cast<std::uint32_t>(ends_.size()); }
  std::string_view Form(std::uint32_t i) const {
    const std::uint32_t begin = i == 0 ? 0 : ends_[i - 1];
    return std::string_view(bytes_).substr(begin, ends_[i] - begin);
  }
  // The first of forms [first, last) at or above `coded` in byte order
  // (last when all lie below): where a walk of their chain would stop.
  std::uint32_t FirstAtOrAbove(std::uint32_t first, std::uint32_t last, std::string_view coded) const {
    while (first < last) {
      const std::uint32_t middle = first + (last - first) / 2;
      if (Form(middle) < coded) {
        first = middle + 1;
      } else {
        last = middle;
      }
    }
    return first;
  }
  bool Holds(std::uint32_t first, std::uint32_t last, std::string_view coded) const {
    const std::uint32_t at = FirstAtOrAbove(first, last, coded);
    return at < last && Form(at) == coded;
  }

 private:
  std::string bytes_;
  std::vector<std::uint32_t> ends_;  // where each form ends in bytes_
};

}  // namespace dictionary_tool

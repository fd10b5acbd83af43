// A progress line on standard error for a run that takes a while: shown only
// on a terminal, only after about half a second, and cleared at the end.
#pragma once
#include <chrono>
#include <cstdint>
#include <string>

namespace dictionary_tool {

class ProgressLine {
 public:
  ProgressLine();
  ~ProgressLine() { Clear(); }
  ProgressLine(const ProgressLine&) = delete;
  ProgressLine& operator=(const ProgressLine&) = delete;

  // Cheap enough for every word: the clock is read once in 4096 calls.
  void Show(const char* what, std::uint64_t count) {
    if (on_terminal_ && (++calls_ & 4095) == 0) Update(what, count);
  }
  void Clear();

 private:
  void Update(const char* what, std::uint64_t count);
  bool on_terminal_;
  bool shown_ = false;
  std::uint64_t calls_ = 0;
  std::chrono::steady_clock::time_point start_, last_;
};

}  // namespace dictionary_tool

// The lines of a text held in memory, with the line ends of a DOS text file
// as pc::TextReader reads them: CR LF, a lone LF and a lone CR each end a
// line, and byte 26 ends the text.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

#include "dictionary_change/change_word_reader.h"

namespace dictionary_change {

class MemoryLines : public LineSource {
 public:
  explicit MemoryLines(std::string_view bytes) : bytes_(bytes) {}
  bool AtEnd() override;
  int ReadLine(std::string& line, std::size_t max_bytes) override;
  int ReadLineView(std::string_view& line, std::size_t max_bytes) override;
  std::size_t Position() const { return at_; }

 private:
  std::string_view bytes_;
  std::size_t at_ = 0;
};

}  // namespace dictionary_change

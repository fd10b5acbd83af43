// The lines of a text held in memory, with the line ends of a DOS text file
// as pc::TextReader reads them: CR LF, a lone LF and a lone CR each end a
// line, and byte 26 ends the text; or, where the text is read past that
// byte, the byte ends a line as a line end does.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

#include "dictionary_change/change_word_reader.h"

namespace dictionary_change {

class MemoryLines : public LineSource {
 public:
  enum class EndOfText { kEndsText, kEndsLine };
  explicit MemoryLines(std::string_view bytes, EndOfText end_of_text = EndOfText::kEndsText)
      : bytes_(bytes), ends_text_(end_of_text == EndOfText::kEndsText) {}
  bool AtEnd() override;
  int ReadLine(std::string& line, std::size_t max_bytes) override;
  int ReadLineView(std::string_view& line, std::size_t max_bytes) override;
  std::size_t Position() const { return at_; }

 private:
  std::string_view bytes_;
  std::size_t at_ = 0;
  bool ends_text_;
};

}  // namespace dictionary_change

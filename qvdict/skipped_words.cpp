/*
 * Counts skipped words but keeps only the first kNamed of them, so the report stays short however
 * many there are.
 */
#include "qvdict/skipped_words.h"

#include "spelling/code_page_text.h"

namespace dictionary_tool {

void SkippedWords::Add(std::string_view word) {
  ++count_;
  if (first_.size() < kNamed) first_.emplace_back(word);
}

// The other list must come from later in the input: its words only fill places still free, while
// its whole count is added.
void SkippedWords::Append(const SkippedWords& later) {
  for (const std::string& word : later.first_)
    if (first_.size() < kNamed) first_.push_back(word);
  count_ += later.count_;
}

std::string SkippedWords::Line(std::string_view why) const {
  if (count_ == 0) return {};
  std::string line = std::to_string(count_) + (count_ == 1 ? " word" : " words") + " skipped: ";
  line += why;
  for (std::size_t i = 0; i < first_.size(); ++i) {
    line += i == 0 ? ": " : ", ";
    AppendUtf8Of(first_[i], line);
  }
  // With 10 words counted and 3 kept, the line ends in " and 7 more".
  if (count_ > first_.size()) line += " and " + std::to_string(count_ - first_.size()) + " more";
  return line;
}

}  // namespace dictionary_tool

// An open document with its words: the prose of each line (see
// checked_spans.h) cut into words as `qvdict check` cuts a text, each word
// with the dictionaries that accept it. An edit scans again only the lines it
// touched, and those after it until the state a line starts in is as before;
// the verdicts are asked for only for words not judged yet, unless the
// judges changed.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "lsp/checked_spans.h"
#include "lsp/text_document.h"

namespace lsp {

// The dictionaries (bit i: the i-th) by which a word of the text passes
// whole (each of its parts, for a hyphenated one): as written, and in code
// page 865.
using WordJudge = std::function<std::uint32_t(std::string_view as_written, std::string_view code_page_865)>;
// The parts of a word that do not pass by one dictionary (the word itself,
// or parts of a hyphenated one), each given to `misspelt` as it stands in
// the word's text.
using MisspeltParts = std::function<void(std::size_t dictionary, std::string_view as_written,
                                         std::string_view code_page_865,
                                         const std::function<void(std::string_view part, std::string_view part_865)>& misspelt)>;

struct Misspelt {
  std::size_t line = 0;
  std::size_t begin = 0, end = 0;  // bytes within the line
  std::string word;                // code page 865
  std::size_t dictionary = 0;      // the one that judged its paragraph
};

class CheckedDocument {
 public:
  CheckedDocument(std::string text, Syntax syntax, bool identifiers);

  const TextDocument& Document() const { return doc_; }
  void Apply(const std::optional<Range>& range, std::string_view new_text, PositionUnits units);

  // Every word judged that was not yet; all of them again when `generation`
  // differs from the one of the last call (the judges changed).
  void Judge(const WordJudge& judge, std::uint64_t generation);

  // The words no chosen dictionary accepts, in order. Each paragraph (lines
  // between blank ones) takes the dictionary of the `dictionaries` that
  // accepts most of its words, the first on a tie; `fixed` (a modeline's)
  // takes it for the whole document.
  std::vector<Misspelt> MisspeltWords(std::size_t dictionaries, std::optional<std::size_t> fixed,
                                      const MisspeltParts& parts) const;
  // What the first "spell-lang:" line names, or empty.
  std::string_view ModelineLanguage() const;

 private:
  struct Word {
    std::uint32_t begin = 0, end = 0;
    std::uint32_t accepted = 0;
    bool judged = false;
    std::string code_page_865;
  };
  struct Line {
    LineState start;  // the state the line is scanned from
    std::vector<Word> words;
    bool blank = true;
    std::string modeline;
    bool scanned = false;
  };
  void Scan(std::size_t line, LineState state);
  void ScanFrom(std::size_t first, std::size_t at_least_to);

  TextDocument doc_;
  Syntax syntax_;
  bool identifiers_;
  std::vector<Line> lines_;
  std::uint64_t generation_ = 0;
  LineState next_state_;  // the state the last line scanned left
};

}  // namespace lsp

// An open document as the server holds it: its text in UTF-8, where its
// lines start, and the edits the client sends applied to it. Positions come
// as the protocol counts them: a line, and within it UTF-16 code units (the
// protocol's default) or bytes of UTF-8 (when both sides agreed on it).
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lsp {

enum class PositionUnits { kUtf16, kUtf8 };

struct Position {
  std::uint32_t line = 0;
  std::uint32_t character = 0;
};

struct Range {
  Position start;
  Position end;
};

// The lines an edit touched: [first, old_end) of the text before it became
// [first, new_end) of the text after; the lines after moved by the
// difference and are otherwise as they were.
struct ChangedLines {
  std::size_t first = 0;
  std::size_t old_end = 0;
  std::size_t new_end = 0;
};

class TextDocument {
 public:
  TextDocument() : TextDocument(std::string()) {}
  explicit TextDocument(std::string text);

  const std::string& Text() const { return text_; }
  std::size_t LineCount() const { return line_starts_.size(); }
  // The line without its line end ("\n", "\r\n" or "\r").
  std::string_view Line(std::size_t line) const;
  std::size_t LineStart(std::size_t line) const { return line_starts_[line]; }

  // The byte offset of a position; one past a line's end, or a line past the
  // last, is taken as the nearest end (as the protocol asks).
  std::size_t OffsetOf(Position p, PositionUnits units) const;
  // The position of a byte offset within a line.
  std::uint32_t CharacterOf(std::size_t line, std::size_t byte_in_line, PositionUnits units) const;

  // A range's text replaced (no range: the whole text).
  ChangedLines Apply(const std::optional<Range>& range, std::string_view new_text, PositionUnits units);

 private:
  void FindLineStarts(std::size_t from_line);
  std::string text_;
  std::vector<std::size_t> line_starts_;
};

}  // namespace lsp

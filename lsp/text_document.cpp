#include "lsp/text_document.h"

#include <algorithm>

namespace lsp {
namespace {

// The length of the UTF-8 sequence that starts with this byte, and the
// UTF-16 units of its character; a byte that starts no valid sequence counts
// as one of each (the text came through JSON and is valid, but an edit may
// cut a character).
struct Step {
  std::size_t bytes;
  std::uint32_t units;
};

Step StepAt(std::string_view s, std::size_t at) {
  const auto b = static_cast<unsigned char>(s[at]);
  std::size_t n = 1;
  if (b >= 0xF0 && b < 0xF5) n = 4;
  else if (b >= 0xE0) n = b < 0xF0 ? 3 : 1;
  else if (b >= 0xC2) n = 2;
  if (n == 1 || at + n > s.size()) return {1, 1};
  for (std::size_t i = 1; i < n; ++i)
    if ((static_cast<unsigned char>(s[at + i]) & 0xC0) != 0x80) return {1, 1};
  return {n, n == 4 ? 2u : 1u};
}

}  // namespace

TextDocument::TextDocument(std::string text) : text_(std::move(text)) { FindLineStarts(0); }

void TextDocument::FindLineStarts(std::size_t from_line) {
  from_line = std::min(from_line, line_starts_.size());
  line_starts_.resize(from_line);
  // Found again from the start of the last line kept.
  const std::size_t at = from_line == 0 ? 0 : line_starts_.back();
  if (from_line == 0) line_starts_.push_back(0);
  for (std::size_t i = at; i < text_.size(); ++i) {
    if (text_[i] == '\n') {
      line_starts_.push_back(i + 1);
    } else if (text_[i] == '\r') {
      if (i + 1 < text_.size() && text_[i + 1] == '\n') ++i;
      line_starts_.push_back(i + 1);
    }
  }
}

std::string_view TextDocument::Line(std::size_t line) const {
  const std::size_t start = line_starts_[line];
  std::size_t end = line + 1 < line_starts_.size() ? line_starts_[line + 1] : text_.size();
  if (end > start && text_[end - 1] == '\n') --end;
  if (end > start && text_[end - 1] == '\r') --end;
  return std::string_view(text_).substr(start, end - start);
}

std::size_t TextDocument::OffsetOf(Position p, PositionUnits units) const {
  if (p.line >= line_starts_.size()) return text_.size();
  const std::string_view line = Line(p.line);
  if (units == PositionUnits::kUtf8) {
    std::size_t at = std::min<std::size_t>(p.character, line.size());
    // Not into the middle of a character.
    while (at > 0 && at < line.size() && (static_cast<unsigned char>(line[at]) & 0xC0) == 0x80) --at;
    return line_starts_[p.line] + at;
  }
  std::size_t at = 0;
  std::uint32_t units_seen = 0;
  while (at < line.size() && units_seen < p.character) {
    const Step s = StepAt(line, at);
    if (units_seen + s.units > p.character) break;  // inside a surrogate pair
    units_seen += s.units;
    at += s.bytes;
  }
  return line_starts_[p.line] + at;
}

std::uint32_t TextDocument::CharacterOf(std::size_t line, std::size_t byte_in_line, PositionUnits units) const {
  const std::string_view text = Line(line);
  byte_in_line = std::min(byte_in_line, text.size());
  if (units == PositionUnits::kUtf8) return static_cast<std::uint32_t>(byte_in_line);
  std::uint32_t n = 0;
  for (std::size_t at = 0; at < byte_in_line;) {
    const Step s = StepAt(text, at);
    n += s.units;
    at += s.bytes;
  }
  return n;
}

ChangedLines TextDocument::Apply(const std::optional<Range>& range, std::string_view new_text, PositionUnits units) {
  const std::size_t old_lines = line_starts_.size();
  if (!range) {
    text_.assign(new_text);
    line_starts_.clear();
    FindLineStarts(0);
    return {0, old_lines, line_starts_.size()};
  }
  std::size_t from = OffsetOf(range->start, units);
  std::size_t to = OffsetOf(range->end, units);
  if (to < from) std::swap(from, to);
  // The line of the first byte changed; a change just after a "\r" may make
  // it part of a "\r\n", so the line before is found again too.
  std::size_t first = static_cast<std::size_t>(std::upper_bound(line_starts_.begin(), line_starts_.end(), from) -
                                               line_starts_.begin()) - 1;
  if (first > 0) --first;
  const std::size_t last =
      static_cast<std::size_t>(std::upper_bound(line_starts_.begin(), line_starts_.end(), to) - line_starts_.begin());
  const std::size_t lines_after = old_lines - last;  // start past the edit, so untouched
  text_.replace(from, to - from, new_text);
  FindLineStarts(first + 1);
  const std::size_t new_lines = line_starts_.size();
  return {first, old_lines - lines_after, new_lines - std::min(new_lines, lines_after)};
}

}  // namespace lsp

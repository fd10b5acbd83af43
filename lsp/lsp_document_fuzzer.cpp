// Any bytes as a document, a language and a run of edits: the document's
// lines always join back to its text, the lines an edit says it touched are
// the only ones that differ, and scanning any line from any state gives
// spans inside the line, in order.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "lsp/checked_spans.h"
#include "lsp/text_document.h"

namespace {

// Copies the lines into strings of their own, so that the list taken before an edit still holds
// the old text after Apply.
std::vector<std::string> LinesOf(const lsp::TextDocument& d) {
  std::vector<std::string> lines;
  for (std::size_t i = 0; i < d.LineCount(); ++i) lines.emplace_back(d.Line(i));
  return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const auto syntax = static_cast<lsp::Syntax>(data[0] % 9);
  const lsp::PositionUnits units = data[1] % 2 ? lsp::PositionUnits::kUtf8 : lsp::PositionUnits::kUtf16;
  // With 20 bytes the document is bytes 2 to 9 and the edits start at 10. With 3 bytes split is 1,
  // so the document is empty and the edits start at 2.
  const std::size_t split = bytes.size() / 2;
  lsp::TextDocument doc{std::string(bytes.substr(2, split > 2 ? split - 2 : 0))};
  std::string_view edits = bytes.substr(std::max<std::size_t>(split, 2));
  while (edits.size() >= 5) {
    // Where char is signed, a byte of 0xFF is -1, stays -1 after the remainder and becomes
    // 4294967295, so positions far outside the document come up too. The start may also lie after
    // the end.
    const lsp::Range range{{static_cast<std::uint32_t>(edits[0] % 8), static_cast<std::uint32_t>(edits[1] % 16)},
                           {static_cast<std::uint32_t>(edits[2] % 8), static_cast<std::uint32_t>(edits[3] % 16)}};
    // The cast keeps the length between 0 and 7, and the minimum keeps it within the bytes left
    // after the five of the edit's head.
    const std::size_t n = std::min<std::size_t>(static_cast<unsigned char>(edits[4]) % 8, edits.size() - 5);
    const std::vector<std::string> before = LinesOf(doc);
    const lsp::ChangedLines changed = doc.Apply(range, edits.substr(5, n), units);
    const std::vector<std::string> after = LinesOf(doc);
    // Checked first, because the loops below use these numbers as bounds for indexing.
    if (changed.old_end > before.size() || changed.new_end > after.size() || changed.first > changed.old_end ||
        changed.first > changed.new_end)
      __builtin_trap();
    for (std::size_t i = 0; i < changed.first; ++i)
      if (before[i] != after[i]) __builtin_trap();
    // Compared from the end, since an edit that adds or removes lines shifts the index of those
    // after it.
    for (std::size_t i = 1; i <= before.size() - changed.old_end; ++i)
      if (before[before.size() - i] != after[after.size() - i]) __builtin_trap();
    edits.remove_prefix(5 + n);
  }
  std::string joined;
  lsp::LineState state;
  for (std::size_t i = 0; i < doc.LineCount(); ++i) {
    const std::string_view line = doc.Line(i);
    std::vector<lsp::Span> spans;
    state = lsp::ScanLine(syntax, state, line, spans);
    std::size_t last = 0;
    for (const lsp::Span& s : spans) {
      // Spans may touch but not overlap, and an empty one is a failure.
      if (s.begin < last || s.end <= s.begin || s.end > line.size()) __builtin_trap();
      last = s.end;
      // The words' offsets count from the start of the identifier, so they are held to its length
      // and not to the line's.
      if (s.identifier)
        for (const lsp::Span& w : lsp::IdentifierWords(line.substr(s.begin, s.end - s.begin)))
          if (w.end > s.end - s.begin || w.begin >= w.end) __builtin_trap();
    }
    joined.append(line);
    // Line leaves out the line ending, so the bytes between its end and the next line's start are
    // taken from the text.
    if (i + 1 < doc.LineCount()) joined.append(doc.Text().substr(doc.LineStart(i) + line.size(), doc.LineStart(i + 1) - doc.LineStart(i) - line.size()));
  }
  if (joined != doc.Text()) __builtin_trap();
  return 0;
}

// The lines an editor sends, each handed over as soon as it has arrived (the
// editor waits for the answer before it sends more). A line longer than the
// limit is passed over to its end and reported, so the pipe stays in step;
// or, where lines are taken in pieces, handed over in pieces of at most the
// limit, cut at a blank (a text's words stay whole).
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

#include "pc/files.h"

namespace dictionary_tool {

class PipeInput {
 public:
  enum class Long { kPassOver, kInPieces };
  PipeInput(pc::File& file, std::size_t max_line, Long long_lines = Long::kPassOver)
      : file_(file), max_line_(max_line), pieces_(long_lines == Long::kInPieces) {}

  enum class Got { kLine, kOverlong, kEnd, kError };
  // kLine: `line` holds it (or its next piece) without its line end (LF or
  // CR LF), valid until the next call. kError: file().Error() says why.
  Got Next(std::string_view& line);

 private:
  bool Fill();  // false at the end or on an error
  // Where the piece of the long line at begin_ ends.
  std::size_t PieceEnd() const;

  pc::File& file_;
  std::size_t max_line_;
  bool pieces_;
  std::string buffer_;
  std::size_t begin_ = 0;    // where the next line starts
  std::size_t scanned_ = 0;  // bytes after begin_ known to hold no LF
  bool ended_ = false;
};

}  // namespace dictionary_tool

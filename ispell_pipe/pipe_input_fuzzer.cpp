// Any bytes as an editor's input, read as the pipe reads it (long lines
// passed over) and as -l reads it (long lines in pieces): the reading comes
// to an end, no line is longer than the limit allows, and the pieces give
// back every byte of the text but its line ends.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "ispell_pipe/pipe_input.h"
#include "pc/files.h"

namespace {

std::string ScratchFile() {
  const char* base = std::getenv("TMPDIR");
  return std::string(base != nullptr && *base != '\0' ? base : "/tmp") + "/qv-pipe-input-fuzz-" +
         std::to_string(::getpid());
}

// The text without its line ends (LF, and CR before LF or at the end).
std::string WithoutLineEnds(std::string_view text) {
  std::string kept;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t lf = text.find('\n', at);
    std::string_view line = text.substr(at, lf == std::string_view::npos ? std::string_view::npos : lf - at);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    kept += line;
    at = lf == std::string_view::npos ? text.size() : lf + 1;
  }
  return kept;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string path = ScratchFile();
  const std::size_t max_line = size > 0 ? data[0] % 64 + 1 : 8;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  {
    pc::File file;
    if (file.Create(path) != 0) return 0;
    if (file.Write(data, size) != size || file.Close() != 0) std::abort();
  }
  for (const auto mode : {dictionary_tool::PipeInput::Long::kPassOver, dictionary_tool::PipeInput::Long::kInPieces}) {
    pc::File file;
    if (file.Open(path, pc::OpenMode::kRead) != 0) std::abort();
    dictionary_tool::PipeInput input(file, max_line, mode);
    std::string pieces;
    std::size_t lines = 0;
    std::string_view line;
    for (dictionary_tool::PipeInput::Got got; (got = input.Next(line)) != dictionary_tool::PipeInput::Got::kEnd;) {
      if (got == dictionary_tool::PipeInput::Got::kError) std::abort();
      if (++lines > size + 1) std::abort();  // each line or piece takes a byte
      if (got == dictionary_tool::PipeInput::Got::kOverlong) {
        if (mode == dictionary_tool::PipeInput::Long::kInPieces) std::abort();
        continue;
      }
      if (line.size() > max_line + 1) std::abort();
      pieces += line;
    }
    if (mode == dictionary_tool::PipeInput::Long::kInPieces && pieces != WithoutLineEnds(text)) std::abort();
  }
  ::unlink(path.c_str());
  return 0;
}

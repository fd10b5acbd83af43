// Any bytes as a text file: every line read, none longer than asked for, and
// the reading always comes to an end.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "pc/files.h"

namespace {

std::string ScratchFile() {
  const char* base = std::getenv("TMPDIR");
  return std::string(base != nullptr && *base != '\0' ? base : "/tmp") + "/qv-text-reader-fuzz-" +
         std::to_string(::getpid());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string path = ScratchFile();
  std::size_t max_chars = size > 0 ? data[0] : 255;
  {
    pc::File file;
    if (file.Create(path) != 0) return 0;
    if (file.Write(data, size) != size || file.Close() != 0) std::abort();
  }
  pc::TextReader reader;
  if (reader.Open(path) != 0) std::abort();
  std::string line;
  std::size_t lines = 0;
  while (!reader.AtEnd()) {
    if (reader.ReadLine(line, max_chars) != 0) std::abort();
    if (line.size() > max_chars) std::abort();
    if (++lines > size + 1) std::abort();  // each line takes at least one byte
  }
  reader.Close();
  ::unlink(path.c_str());
  return 0;
}

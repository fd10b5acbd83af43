// Any file read as an auxiliary dictionary: the reader stays within its
// buffers, every word it delivers is a real word of at most 50 characters,
// and it ends. A file the strict check calls sound gives words up to its
// end, never the end marker before it.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "dictionary/aux_dict_check.h"
#include "dictionary/aux_dict_reader.h"
#include "dictionary/fuzz_file.h"
#include "dictionary/main_dict_format.h"

namespace {

using namespace dictionary;

void Check(bool condition, const char* what) {
  if (!condition) {
    std::fprintf(stderr, "broken: %s\n", what);
    std::abort();
  }
}

std::string MakeFile(const std::uint8_t* data, std::size_t size) {
  return fuzzing::MakeDirectoryFile(data, size, kAuxHeaderSize, kAuxDirectoryOffset, kAuxDirectoryEntries);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const fuzzing::FuzzFile file("QV_FUZZ_AUX");
  const std::string bytes = MakeFile(data, size);
  fuzzing::WriteFuzzFile(file.name(), bytes);
  const bool sound = CheckAuxDict(bytes).ok;
  AuxDictReader reader;
  Check(reader.Open(file.name()), "open");
  std::uint32_t delivered = 0;
  // Each call takes at least one byte of a chain, and each of the 481 chains
  // is read forward from its start at most once.
  const std::size_t limit = kAuxDirectoryEntries * (bytes.size() + 2);
  for (std::size_t calls = 0; !reader.AtEnd(); ++calls) {
    Check(calls <= limit, "the reader moves on");
    const std::string_view word = reader.NextWord();
    Check(word == reader.CurrentWord(), "current word");
    Check(!word.empty() && word.size() <= kMaxWordLength, "word length");
    if (word != kEndMarker) ++delivered;
    Check(!sound || word != kEndMarker || reader.AtEnd(), "a sound file gives words to its end");
  }
  Check(reader.NextWord() == kEndMarker && reader.AtEnd(), "stays at its end");
  Check(reader.WordCount() == delivered, "word count");
  reader.Close();
  return 0;
}

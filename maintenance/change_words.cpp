#include "maintenance/change_words.h"

#include <memory>

#include "dictionary/aux_dict_reader.h"
#include "dictionary_change/change_word_reader.h"
#include "maintenance/run_state.h"

namespace maintenance {
namespace {

class ChangeFileLines : public dictionary_change::LineSource {
 public:
  bool AtEnd() override { return Run().change_file.AtEnd(); }
  int ReadLine(std::string& line, std::size_t max_bytes) override {
    return Run().change_file.ReadLine(line, max_bytes);
  }
};

ChangeFileLines lines;
std::unique_ptr<dictionary_change::ChangeWordReader> reader;

// The whole change file is looked at first: one character that is not UTF-8
// makes it a code page 865 file from its first line on. Its bytes are read
// through the open file, which then starts again from its front.
dictionary_change::Encoding ChangeFileEncoding() {
  pc::File& file = Run().change_file.Underlying();
  if (!file.IsOpen()) return dictionary_change::Encoding::kCodePage865;
  dictionary_change::EncodingDetector detector;
  std::string block(std::size_t{64} * 1024, '\0');
  while (!detector.Settled()) {
    const std::size_t got = file.Read(block.data(), block.size());
    detector.Feed(std::string_view(block.data(), got));
    // A read error shows again, and is reported, when the lines are read.
    if (got < block.size()) break;
  }
  const int code = file.Seek(0);
  if (code != 0) EndWithMessage(IoErrorOnFile(code, Run().change_name), true);
  return detector.Result();
}

std::string_view NextChangeWord() {
  RunState& run = Run();
  const auto status = reader->Next();
  run.input_word_count = static_cast<std::uint32_t>(reader->WordCount());
  if (status == dictionary_change::ChangeWordReader::Status::kError) {
    // A dictionary built from part of the list would pass for a whole one.
    WriteLine();
    EndWithMessage(IoErrorOnFile(reader->Error(), run.change_name), true);
  }
  if (status == dictionary_change::ChangeWordReader::Status::kEnd) return dictionary::kEndMarker;
  return reader->Word();
}

}  // namespace

void ResetChangeWords() {
  reader = std::make_unique<dictionary_change::ChangeWordReader>(lines, ChangeFileEncoding());
}

bool InputAtEnd() {
  RunState& run = Run();
  if (Mode() == 'C') return run.aux_reader.AtEnd();
  return reader == nullptr || reader->AtEnd();
}

std::string_view NextIncomingWord() {
  if (Mode() == 'C') return Run().aux_reader.NextWord();
  return NextChangeWord();
}

std::uint64_t SkippedChangeWords() { return reader == nullptr ? 0 : reader->SkippedCount(); }

void CloseInput() {
  RunState& run = Run();
  if (Mode() == 'C') {
    run.aux_reader.Close();
  } else {
    run.change_file.Close();
  }
}

}  // namespace maintenance

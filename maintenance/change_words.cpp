#include "maintenance/change_words.h"

#include <memory>
#include <optional>
#include <string>

#include "dictionary/aux_dict_reader.h"
#include "dictionary_change/change_word_reader.h"
#include "maintenance/run_state.h"

namespace maintenance {
namespace {

class ChangeFileLines : public dictionary_change::LineSource {
 public:
  void Use(pc::TextReader& text) { text_ = &text; }
  bool AtEnd() override { return text_->AtEnd(); }
  int ReadLine(std::string& line, std::size_t max_bytes) override { return text_->ReadLine(line, max_bytes); }
  int ReadLineView(std::string_view& line, std::size_t max_bytes) override {
    return text_->ReadLineView(line, max_bytes);
  }

 private:
  pc::TextReader* text_ = nullptr;
};

ChangeFileLines lines;
std::unique_ptr<dictionary_change::ChangeWordReader> reader;
// The judgement of the change file, once it was asked for.
std::optional<dictionary_change::EncodingJudgement> judged;

// One character that is not UTF-8 makes the change file a code page 865 file
// from its first line on, so the whole file is looked at, through the open
// file, which then goes on from where it stood. Asked only when a line holds
// more than ASCII: an ASCII file is read once.
int ChangeFileEncoding(dictionary_change::Encoding& encoding) {
  encoding = dictionary_change::Encoding::kCodePage865;
  pc::File& file = Run().change_file.Underlying();
  if (!file.IsOpen()) return 0;
  const std::int64_t back = file.Position();
  if (back < 0) return file.Error();
  if (const int code = file.Seek(0); code != 0) return code;
  dictionary_change::EncodingDetector detector;
  std::string block(std::size_t{64} * 1024, '\0');
  while (!detector.Settled()) {
    const std::size_t got = file.Read(block.data(), block.size());
    detector.Feed(std::string_view(block.data(), got));
    // A read error shows again, and is reported, when the lines are read.
    if (got < block.size()) break;
  }
  judged = detector.Judgement();
  encoding = judged->encoding;
  return file.Seek(static_cast<std::uint64_t>(back));
}

std::string_view NextChangeWord() {
  RunState& run = Run();
  const auto status = reader->Next();
  run.input_word_count = static_cast<std::uint32_t>(reader->WordCount());
  if (status == dictionary_change::ChangeWordReader::Status::kError) {
    // A dictionary built from part of the list would pass for a whole one.
    WriteLine();
    EndWithMessage(IoErrorOnFile(reader->Error(), run.change_name), true, reader->Error());
  }
  if (status == dictionary_change::ChangeWordReader::Status::kEnd) return dictionary::kEndMarker;
  return reader->Word();
}

}  // namespace

void ResetChangeWords() {
  judged.reset();
  lines.Use(Run().change_file);
  reader = std::make_unique<dictionary_change::ChangeWordReader>(
      lines, dictionary_change::ChangeWordReader::Decision(ChangeFileEncoding));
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

std::string ChangeFileEncodingLine() {
  if (!judged || !judged->high_bytes || judged->encoding == dictionary_change::Encoding::kUtf8) return {};
  return "Change file read as " + std::string(dictionary_change::EncodingName(judged->encoding));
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

#include "maintenance/change_words.h"

#include <algorithm>
#include <cerrno>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "dictionary/aux_dict_reader.h"
#include "dictionary_change/change_word_reader.h"
#include "dictionary_change/memory_lines.h"
#include "dictionary_change/text_encoding.h"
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
  bool NextLineView(std::string_view& line, std::size_t max_bytes, int& code) override {
    return text_->NextLineView(line, max_bytes, code);
  }

 private:
  pc::TextReader* text_ = nullptr;
};

ChangeFileLines lines;
// The judgement of the change file, once it was asked for.
std::optional<dictionary_change::EncodingJudgement> judged;
// A change file that cannot be read twice (a pipe, a device), read once.
std::vector<char> whole_file;
std::unique_ptr<dictionary_change::MemoryLines> memory_lines;
std::unique_ptr<dictionary_change::ChangeWordReader> reader;

constexpr std::uint64_t kUnplainFileLimit = pc::TextReader::kUnplainLimit;

// 0 or the error number; EFBIG past the limit.
int ReadWholeChangeFile(pc::File& file) {
  whole_file.clear();
  std::size_t used = 0;
  for (;;) {
    if (used > kUnplainFileLimit) return EFBIG;
    if (whole_file.size() - used < std::size_t{1} << 16) {
      // Grown in steps of its own, the last one no further than the limit.
      const std::size_t doubled = std::max<std::size_t>(whole_file.size() * 2, std::size_t{1} << 20);
      const std::size_t grown = doubled >= kUnplainFileLimit ? kUnplainFileLimit + (std::size_t{1} << 17) : doubled;
      whole_file.reserve(grown);
      whole_file.resize(grown);
    }
    const std::size_t got = file.Read(whole_file.data() + used, whole_file.size() - used);
    used += got;
    if (file.Error() != 0) return file.Error();
    if (got == 0) break;
  }
  whole_file.resize(used);
  return 0;
}

int WholeFileEncoding(dictionary_change::Encoding& encoding) {
  dictionary_change::EncodingDetector detector;
  detector.Feed(std::string_view(whole_file.data(), whole_file.size()));
  judged = detector.Judgement();
  encoding = judged->encoding;
  return 0;
}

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
    // The lines may already lie in the text reader's buffer: the error would
    // not show again, and the judgement would stand on part of the file.
    if (file.Error() != 0) return file.Error();
    detector.Feed(std::string_view(block.data(), got));
    if (got < block.size()) break;
  }
  judged = detector.Judgement();
  encoding = judged->encoding;
  return file.Seek(static_cast<std::uint64_t>(back));
}

bool NextChangeWord(std::string_view& word) {
  RunState& run = Run();
  const auto status = reader->Next();
  run.input_word_count = static_cast<std::uint32_t>(reader->WordCount());
  if (status == dictionary_change::ChangeWordReader::Status::kError) {
    // A dictionary built from part of the list would pass for a whole one.
    WriteLine();
    EndWithMessage(IoErrorOnFile(reader->Error(), run.change_name), true, reader->Error());
  }
  if (status == dictionary_change::ChangeWordReader::Status::kEnd) return false;
  word = reader->Word();
  return true;
}

}  // namespace

void ResetChangeWords() {
  RunState& run = Run();
  judged.reset();
  memory_lines.reset();
  whole_file.clear();
  pc::File& file = run.change_file.Underlying();
  // The encoding's judgement reads the file a second time: one that cannot
  // be read twice is read once, into memory.
  pc::FileFacts facts;
  if (file.IsOpen()) {
    if (const int code = pc::FactsOf(file.Name(), facts); code != 0) {
      WriteAt(1, 6, "");
      EndWithMessage(IoErrorOnFile(code, run.change_name), true, code);
    }
  }
  if (file.IsOpen() && !facts.regular) {
    if (const int code = ReadWholeChangeFile(file); code != 0) {
      WriteAt(1, 6, "");
      EndWithMessage(IoErrorOnFile(code, run.change_name), true, code);
    }
    memory_lines = std::make_unique<dictionary_change::MemoryLines>(std::string_view(whole_file.data(), whole_file.size()));
    reader = std::make_unique<dictionary_change::ChangeWordReader>(
        *memory_lines, dictionary_change::ChangeWordReader::Decision(WholeFileEncoding));
    return;
  }
  lines.Use(run.change_file);
  reader = std::make_unique<dictionary_change::ChangeWordReader>(
      lines, dictionary_change::ChangeWordReader::Decision(ChangeFileEncoding));
}

std::int64_t ChangeFileSize() {
  if (memory_lines != nullptr) return static_cast<std::int64_t>(whole_file.size());
  return Run().change_file.Size();
}

bool NextIncomingWord(std::string_view& word) {
  if (Mode() == 'C') {
    dictionary::AuxDictReader& aux = Run().aux_reader;
    if (aux.AtEnd()) return false;
    word = aux.NextWord();
    return true;
  }
  return reader != nullptr && NextChangeWord(word);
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

#include "dictionary_change/change_word_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pc/files.h"
#include "pc/testing/scratch_dir.h"

namespace dictionary_change {
namespace {

// The words a change file of these bytes gives, read through the file layer
// as a run reads it.
struct Taken {
  std::vector<std::string> words;
  std::uint64_t count = 0, skipped = 0;
};

class FileLines : public LineSource {
 public:
  explicit FileLines(pc::TextReader& reader) : reader_(reader) {}
  bool AtEnd() override { return reader_.AtEnd(); }
  int ReadLine(std::string& line, std::size_t max_bytes) override { return reader_.ReadLine(line, max_bytes); }

 private:
  pc::TextReader& reader_;
};

Taken Take(const std::string& bytes) {
  pc::testing::ScratchDir dir;
  dir.Write("LIST.TXT", bytes);
  pc::TextReader text;
  EXPECT_EQ(text.Open(dir.PathOf("LIST.TXT")), 0);
  FileLines lines(text);
  ChangeWordReader reader(lines, DetectEncoding(bytes));
  Taken t;
  while (reader.Next() == ChangeWordReader::Status::kWord) t.words.emplace_back(reader.Word());
  t.count = reader.WordCount();
  t.skipped = reader.SkippedCount();
  return t;
}

TEST(ChangeWordReaderTest, Utf8ListsGiveTheWordsOfTheSameListInCodePage865) {
  // æ ø å in both cases; the euro sign has no byte in code page 865.
  const Taken utf8 = Take("\xEF\xBB\xBF" "Bl\xC3\xA5" "b\xC3\xA6r\r\n\xC3\x98l\n\xE2\x82\xAC" "uro\nS\xC3\x86R\n");
  EXPECT_EQ(utf8.words, (std::vector<std::string>{"bl\x86" "b\x91r", "\x9Bl", "s\x91r"}));
  EXPECT_EQ(utf8.count, 4u);
  EXPECT_EQ(utf8.skipped, 1u);
  const Taken cp865 = Take("Bl\x86" "b\x91r\r\n\x9Dl\nS\x92R\n");
  EXPECT_EQ(cp865.words, (std::vector<std::string>{"bl\x86" "b\x91r", "\x9Bl", "s\x91r"}));
  EXPECT_EQ(cp865.skipped, 0u);
}

TEST(ChangeWordReaderTest, FilesThatAreNotUtf8ReadAsBeforeByteForByte) {
  // A byte-order mark in a file that is no UTF-8 stays three characters.
  const Taken t = Take("\xEF\xBB\xBF" "a\n\xC3\xA5\x86\nApple\napple\n  \nice cream\napple\n");
  EXPECT_EQ(t.words, (std::vector<std::string>{"\357\273\277a", "\xC3\xA4\x86", "apple", "icecream", "apple"}));
  EXPECT_EQ(t.count, 5u);
}

TEST(ChangeWordReaderTest, TheFiftyCharacterCutCountsCharactersAndRepeatsOfSkippedWordsCountOnce) {
  std::string long_line = "          ";
  for (int i = 0; i < 30; ++i) long_line += "\xC3\xB8\xC3\xA6";  // 60 letters after ten blanks
  const Taken t = Take(long_line + "\n\xE2\x82\xAC\n\xE2\x82\xAC\nx\n\xE2\x82\xAC\n");
  std::string expected;
  for (int i = 0; i < 20; ++i) expected += "\x9B\x91";
  ASSERT_EQ(t.words.size(), 2u);
  EXPECT_EQ(t.words[0], expected);
  EXPECT_EQ(t.count, 4u);  // the long word, the euro sign once, x, the euro sign again
  EXPECT_EQ(t.skipped, 2u);
}

}  // namespace
}  // namespace dictionary_change

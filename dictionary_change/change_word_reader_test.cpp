#include "dictionary_change/change_word_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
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
  // With views, the lines as the file layer shows them in its buffer; else
  // copies, through the plain reading. Direct: the reader's own line-and-end
  // call, as qvlex's change file gives its lines.
  FileLines(pc::TextReader& reader, bool views, bool direct = false)
      : reader_(reader), views_(views), direct_(direct) {}
  bool NextLineView(std::string_view& line, std::size_t max_bytes, int& code) override {
    return direct_ ? reader_.NextLineView(line, max_bytes, code) : LineSource::NextLineView(line, max_bytes, code);
  }
  bool AtEnd() override { return reader_.AtEnd(); }
  int ReadLine(std::string& line, std::size_t max_bytes) override { return reader_.ReadLine(line, max_bytes); }
  int ReadLineView(std::string_view& line, std::size_t max_bytes) override {
    return views_ ? reader_.ReadLineView(line, max_bytes) : LineSource::ReadLineView(line, max_bytes);
  }

 private:
  pc::TextReader& reader_;
  bool views_;
  bool direct_;
};

bool operator==(const Taken& a, const Taken& b) {
  return a.words == b.words && a.count == b.count && a.skipped == b.skipped;
}

// The encoding judged first, as given; or left open, judged from the same
// bytes when asked.
enum class Judged { kFirst, kWhenAsked };

Taken TakeOnce(const std::string& bytes, Judged judged, bool views, int* asked = nullptr, bool plain = false,
               bool direct = false) {
  pc::testing::ScratchDir dir;
  dir.Write("LIST.TXT", bytes);
  pc::TextReader text;
  EXPECT_EQ(text.Open(dir.PathOf("LIST.TXT")), 0);
  FileLines lines(text, views, direct);
  int calls = 0;
  ChangeWordReader reader = judged == Judged::kFirst ? ChangeWordReader(lines, DetectEncoding(bytes))
                                                     : ChangeWordReader(lines, [&bytes, &calls](Encoding& e) {
                                                         ++calls;
                                                         e = DetectEncoding(bytes);
                                                         return 0;
                                                       });
  if (plain) reader.UsePlainPath();
  Taken t;
  while (reader.Next() == ChangeWordReader::Status::kWord) t.words.emplace_back(reader.Word());
  t.count = reader.WordCount();
  t.skipped = reader.SkippedCount();
  if (asked != nullptr) *asked = calls;
  return t;
}

// Every way of reading gives what the plain one gives: the encoding judged
// first, every character taken through the general path, lines copied.
Taken Take(const std::string& bytes) {
  const Taken plain = TakeOnce(bytes, Judged::kFirst, false, nullptr, true);
  for (const Judged judged : {Judged::kFirst, Judged::kWhenAsked}) {
    for (const bool views : {false, true})
      EXPECT_TRUE(TakeOnce(bytes, judged, views) == plain) << ::testing::PrintToString(bytes);
    EXPECT_TRUE(TakeOnce(bytes, judged, true, nullptr, false, true) == plain) << ::testing::PrintToString(bytes);
  }
  return plain;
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
  const Taken t = Take("\xEF\xBB\xBF" "a\n\x81\x8F\x9D\nApple\napple\n  \nice cream\napple\n");
  EXPECT_EQ(t.words, (std::vector<std::string>{"\357\273\277a", "\x81\x86\x9B", "apple", "icecream", "apple"}));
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

TEST(ChangeWordReaderTest, AnOpenEncodingIsJudgedAtTheFirstLineBeyondAsciiAndOnlyThere) {
  struct Case {
    const char* label;
    std::string bytes;
    int asked;
    std::vector<std::string> words;
  };
  const std::string long_ascii(60, 'a');
  const Case cases[] = {
      {"ASCII only", "One\r\ntwo\n\x01three\n", 0, {"one", "two", "three"}},
      {"UTF-8 after ASCII", "one\nBl\xC3\xA5\n\xC3\x98l\n", 1, {"one", "bl\x86", "\x9Bl"}},
      // Bytes past the first 50 of a line are no part of its word, yet
      // bytes there that are no UTF-8 make the file code page 865.
      {"no UTF-8 past the cut", long_ascii + "\x86\x91\x9B\nBl\xC3\xA5\n", 1,
       {std::string(50, 'a'), "bl\xC3\xA4"}},
      {"UTF-8 past the cut only", long_ascii + "\xC3\xA5\nx\n", 0, {std::string(50, 'a'), "x"}},
      {"byte-order mark", "\xEF\xBB\xBF" "Bl\xC3\xA5\n", 1, {"bl\x86"}},
      {"code page 865", "ok\n\x9Dl\n\x9Dl\n", 1, {"ok", "\x9Bl"}},
  };
  for (const Case& c : cases) {
    int asked = -1;
    const Taken t = TakeOnce(c.bytes, Judged::kWhenAsked, true, &asked);
    EXPECT_EQ(asked, c.asked) << c.label;
    EXPECT_EQ(t.words, c.words) << c.label;
    EXPECT_TRUE(Take(c.bytes) == t) << c.label;
  }
}

// Lines of every kind the fast path meets or leaves: ASCII of every length
// around the eight-byte steps and the cut, capitals and blanks, characters
// beyond ASCII before, at and past the cut, in UTF-8 and in code page 865.
TEST(ChangeWordReaderTest, AsciiTakenAsItStandsGivesWhatTheGeneralPathGives) {
  const std::string tails[] = {"", "\xC3\xA5", "\xE2\x82\xAC", "\x86", "\xC3", "Q", " ", "\t"};
  for (const std::string& front : {std::string(), std::string("\xEF\xBB\xBF")}) {
    for (const std::string& tail : tails) {
      std::string list = front;
      for (std::size_t n = 0; n <= 60; ++n) {
        std::string ascii;
        for (std::size_t i = 0; i < n; ++i) ascii += static_cast<char>("abcXyz 'e-9"[(i * 7 + n) % 11]);
        list += ascii + "\n" + ascii + tail + "\r\n" + tail + ascii + "\n";
      }
      Take(list);
      Take(list + "\xC3\xA5\n");  // a file that is UTF-8 after all
    }
  }
}

TEST(ChangeWordReaderTest, AJudgementThatFailsEndsTheReadingAsAFailedRead) {
  pc::testing::ScratchDir dir;
  dir.Write("LIST.TXT", "one\ntwo\nbl\xC3\xA5\nthree\n");
  pc::TextReader text;
  ASSERT_EQ(text.Open(dir.PathOf("LIST.TXT")), 0);
  FileLines lines(text, true);
  ChangeWordReader reader(lines, [](Encoding&) { return 29; });
  EXPECT_EQ(reader.Next(), ChangeWordReader::Status::kWord);
  EXPECT_EQ(reader.Next(), ChangeWordReader::Status::kWord);
  EXPECT_EQ(reader.Word(), "two");
  EXPECT_EQ(reader.Next(), ChangeWordReader::Status::kError);
  EXPECT_EQ(reader.Error(), 29);
  EXPECT_EQ(reader.Word(), "");
  EXPECT_TRUE(reader.AtEnd());
  EXPECT_EQ(reader.Next(), ChangeWordReader::Status::kError);
  EXPECT_EQ(reader.WordCount(), 2u);
}

}  // namespace
}  // namespace dictionary_change

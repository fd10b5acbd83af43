#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "dictionary/complete_name.h"
#include "dictionary/dictionary_test_support.h"
#include "dictionary/main_dict_reader.h"
#include "dictionary/main_dict_writer.h"
#include "dictionary/word_coding.h"
#include "pc/memory.h"
#include "pc/process.h"
#include "pc/testing/file_size_limit.h"
#include "pc/testing/scratch_dir.h"

namespace dictionary {
namespace {

using testing::Bytes;
using testing::MainHead;

struct ExitCalled {
  int code;
};

void ThrowingExit(int code) { throw ExitCalled{code}; }

// The writer's error: a failed write with its code and the name as given
// (the writer's own name completed).
void ExpectWriteError(const MainDictWriter& writer, int code, const std::string& path) {
  ASSERT_TRUE(writer.WriteError().has_value());
  EXPECT_EQ(writer.WriteError()->kind, EngineError::Kind::kWrite);
  EXPECT_EQ(writer.WriteError()->code, code);
  EXPECT_EQ(writer.WriteError()->file, path);
  EXPECT_EQ(writer.Name(), CompleteName(path));
}

class MainDictTest : public ::testing::Test {
 protected:
  void TearDown() override { pc::SetAllocationBudget(SIZE_MAX); }

  // Writes the words (in the order given) and returns the file's bytes.
  std::string WriteWords(const std::vector<std::string>& words, const std::string& name = "X.LEX") {
    MainDictWriter writer;
    EXPECT_TRUE(writer.Create(dir_.PathOf(name)));
    for (const std::string& word : words) writer.AddWord(WordBin(word), EncodeWord(word));
    writer.Finish();
    writer.Close();
    return dir_.Read(name);
  }

  std::vector<std::string> ReadWords(const std::string& name = "X.LEX", std::uint32_t* count = nullptr) {
    MainDictReader reader;
    EXPECT_TRUE(reader.Open(dir_.PathOf(name)));
    std::vector<std::string> words;
    while (reader.NextWord()) {
      EXPECT_EQ(reader.CurrentWord(), DecodeWord(reader.CodedForm()));
      words.emplace_back(reader.CurrentWord());
      if (words.size() > 100000) break;
    }
    EXPECT_TRUE(reader.AtEnd());
    EXPECT_FALSE(reader.NextWord());
    if (count) *count = reader.WordCount();
    reader.Close();
    return words;
  }

  pc::testing::ScratchDir dir_;
};

TEST_F(MainDictTest, SmallDictionariesByteForByte) {
  struct Case {
    std::vector<std::string> words;
    std::string file;
  };
  const std::vector<Case> cases = {
      {{}, MainHead({}) + Bytes({0x00})},
      {{"the"}, MainHead({{512, 16453}}) + Bytes({0x00, 0x02, 0xC4, 0x03, 0x00})},
      {{"tee", "tea"}, MainHead({{512, 16453}}) + Bytes({0x00, 0x02, 0x04, 0xF0, 0x21, 0xF3, 0x00})},
      {{"ae", "a"}, MainHead({{0, 16452}}) + Bytes({0x01, 0x03, 0x01, 0xF3, 0x00})},
      // Two chains: bin 0 first (no lone zero byte), then bin 512 behind its end.
      {{"ae", "the"}, MainHead({{0, 16452}, {512, 16455}}) + Bytes({0x01, 0x03, 0x00, 0x02, 0xC4, 0x03, 0x00})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.words));
    const std::string file = WriteWords(c.words);
    ASSERT_EQ(file.size(), c.file.size());
    EXPECT_TRUE(file == c.file);
    EXPECT_EQ(ReadWords(), c.words);
  }
  EXPECT_EQ(WriteWords({"the"}).size(), 16452u + 5);
  // The header as the editor reads it, spelt out rather than built from the
  // constants the writer uses.
  const std::string header = std::string("\x34") + "Word Orvel main dictionary" + std::string(36, ' ') + "\x1A";
  ASSERT_EQ(header.size(), 64u);
  EXPECT_EQ(WriteWords({}).substr(0, 64), header);
}

TEST_F(MainDictTest, PrefixSharingStopsAtSevenBytes) {
  // Coded forms 10 bytes long that agree in their first 9 bytes.
  const std::string base(9, '\x11');
  MainDictWriter writer;
  ASSERT_TRUE(writer.Create(dir_.PathOf("P.LEX")));
  EXPECT_EQ(writer.AddWord(100, base + '\x01'), AddResult::kAdded);
  EXPECT_EQ(writer.AddWord(100, base + '\x02'), AddResult::kAdded);
  writer.Finish();
  writer.Close();
  const std::string data = dir_.Read("P.LEX").substr(kMainDataOffset);
  EXPECT_EQ(data, Bytes({0x00, 0x0A}) + base + '\x01' + Bytes({7 * 32 + 3, 0x11, 0x11, 0x02, 0x00}));
}

TEST_F(MainDictTest, WhatAddWordStoresAndWhatItRefuses) {
  const std::string the = EncodeWord("the");
  const std::string tee = EncodeWord("tee");
  struct Call {
    int bin;
    std::string form;
    AddResult result;
  };
  const std::vector<Call> calls = {
      {512, tee, AddResult::kAdded},
      {512, tee, AddResult::kRepeated},                          // stored once, counted once
      {512, std::string(32, '\x05'), AddResult::kTooLong},       // 32 bytes: never stored
      {512, "", AddResult::kEmpty},
      {512, EncodeWord("tee").substr(0, 1), AddResult::kOutOfOrder},  // a prefix sorts first
      {511, the, AddResult::kOutOfOrder},                         // a bin already passed
      {4096, the, AddResult::kOutOfOrder},
      {-1, the, AddResult::kOutOfOrder},
      {512, EncodeWord("tea"), AddResult::kAdded},
      {512, std::string(31, '\x05'), AddResult::kAdded},          // 31 bytes still fit
      {600, the, AddResult::kAdded},                              // a new bin may take any form
      {600, the, AddResult::kRepeated},
  };
  MainDictWriter writer;
  ASSERT_TRUE(writer.Create(dir_.PathOf("R.LEX")));
  for (const Call& call : calls)
    EXPECT_EQ(writer.AddWord(call.bin, call.form), call.result) << call.bin << " " << ::testing::PrintToString(call.form);
  EXPECT_EQ(writer.WordCount(), 4u);
  writer.Finish();
  EXPECT_EQ(writer.AddWord(700, the), AddResult::kNotOpen);
  writer.Close();

  // The refused calls left no trace: the file is that of the accepted words alone.
  MainDictWriter plain;
  ASSERT_TRUE(plain.Create(dir_.PathOf("S.LEX")));
  plain.AddWord(512, tee);
  plain.AddWord(512, EncodeWord("tea"));
  plain.AddWord(512, std::string(31, '\x05'));
  plain.AddWord(600, the);
  plain.Finish();
  plain.Close();
  EXPECT_TRUE(dir_.Read("R.LEX") == dir_.Read("S.LEX"));

  MainDictReader reader;
  ASSERT_TRUE(reader.Open(dir_.PathOf("R.LEX")));
  std::vector<std::string> forms;
  while (reader.NextWord()) forms.emplace_back(reader.CodedForm());
  EXPECT_EQ(forms, (std::vector<std::string>{tee, EncodeWord("tea"), std::string(31, '\x05'), the}));
  EXPECT_EQ(reader.WordCount(), 4u);
}

TEST_F(MainDictTest, RoundTripOfManyWords) {
  std::mt19937 random(42);
  std::uniform_int_distribution<int> letter('a', 'z');
  std::uniform_int_distribution<int> any_byte(1, 255);
  std::uniform_int_distribution<int> length(1, 14);
  struct Entry {
    int bin;
    std::string form;
    std::string word;
  };
  std::vector<Entry> entries;
  for (int i = 0; i < 30000; ++i) {
    std::string word;
    const int n = length(random);
    for (int j = 0; j < n; ++j)
      word += static_cast<char>(j % 7 == 3 ? any_byte(random) : letter(random));
    std::string form = EncodeWord(word);
    if (form.size() > kMaxStoredCodedLength) continue;
    entries.push_back({WordBin(word), std::move(form), word});
  }
  std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
    return a.bin != b.bin ? a.bin < b.bin : a.form < b.form;
  });
  entries.erase(std::unique(entries.begin(), entries.end(),
                            [](const Entry& a, const Entry& b) { return a.form == b.form; }),
                entries.end());
  MainDictWriter writer;
  ASSERT_TRUE(writer.Create(dir_.PathOf("BIG.LEX")));
  for (const Entry& e : entries) ASSERT_EQ(writer.AddWord(e.bin, e.form), AddResult::kAdded);
  writer.Finish();
  writer.Close();
  EXPECT_EQ(writer.WordCount(), entries.size());

  MainDictReader reader;
  ASSERT_TRUE(reader.Open(dir_.PathOf("big.lex")));
  for (const Entry& e : entries) {
    ASSERT_TRUE(reader.NextWord());
    ASSERT_EQ(reader.CodedForm(), e.form);
    ASSERT_EQ(reader.CurrentWord(), e.word);
  }
  EXPECT_FALSE(reader.NextWord());
  EXPECT_TRUE(reader.AtEnd());
  EXPECT_EQ(reader.WordCount(), writer.WordCount());
  EXPECT_EQ(reader.IoCode(), 0);
  EXPECT_EQ(reader.Close(), 0);

  // Every directory entry is the offset of its chain's first control byte.
  const std::string file = dir_.Read("BIG.LEX");
  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (i > 0 && entries[i].bin == entries[i - 1].bin) continue;
    const std::uint32_t offset = LoadOffset(reinterpret_cast<const std::uint8_t*>(file.data()) + testing::MainEntry(entries[i].bin));
    ASSERT_LT(offset, file.size());
    EXPECT_EQ(static_cast<std::uint8_t>(file[offset]), entries[i].form.size()) << entries[i].bin;
  }
}

// Forms that may be read past their end (as the records of a block that
// follow them) are compared and copied in whole machine words: the results and
// the file are those of the plain calls, refusals, chains and full buffers
// included, and nothing past a form's end counts.
TEST_F(MainDictTest, WholeWordStepsGiveTheFileOfThePlainCalls) {
  std::mt19937 random(7);
  std::uniform_int_distribution<int> letter('a', 'z');
  std::vector<std::pair<int, std::string>> calls;
  for (int i = 0; i < 40000; ++i) {
    std::string word;
    for (int n = 1 + static_cast<int>(random() % 12); n > 0; --n) word += static_cast<char>(letter(random));
    calls.push_back({WordBin(word), EncodeWord(word)});
  }
  std::sort(calls.begin(), calls.end());
  // Repeats, refusals and a form too long among them.
  calls.insert(calls.begin() + 100, calls[100]);
  calls.insert(calls.begin() + 200, {calls[200].first, std::string(32, '\x05')});
  calls.insert(calls.begin() + 300, {calls[300].first, ""});
  calls.insert(calls.begin() + 400, {0, EncodeWord("e")});
  // The forms one after another, as in a block of records, then junk.
  std::string block;
  std::vector<std::size_t> starts;
  for (const auto& call : calls) {
    starts.push_back(block.size());
    block += call.second;
  }
  const std::size_t forms_end = block.size();
  for (int i = 0; i < 64; ++i) block += static_cast<char>(random());

  MainDictWriter plain, wide;
  ASSERT_TRUE(plain.Create(dir_.PathOf("P.LEX")));
  ASSERT_TRUE(wide.Create(dir_.PathOf("W.LEX")));
  for (std::size_t i = 0; i < calls.size(); ++i) {
    const std::string_view form(block.data() + starts[i], calls[i].second.size());
    // Near the end only what is left of the forms may be read.
    const std::size_t readable = (i % 2 == 0 ? block.size() : forms_end) - starts[i];
    ASSERT_EQ(wide.AddWord(calls[i].first, form, readable), plain.AddWord(calls[i].first, calls[i].second)) << i;
  }
  EXPECT_EQ(wide.WordCount(), plain.WordCount());
  plain.Finish();
  wide.Finish();
  plain.Close();
  wide.Close();
  EXPECT_GT(dir_.Read("P.LEX").size(), 2 * kMainWriteBufferSize);
  EXPECT_TRUE(dir_.Read("W.LEX") == dir_.Read("P.LEX"));
}

TEST_F(MainDictTest, ReaderStopsBeforeARecordCutShort) {
  // the (bin 512), then tee and tea in a second chain, so every cut can be checked.
  const std::string head = MainHead({{512, 16453}, {513, 16457}});
  const std::string data = Bytes({0x00, 0x02, 0xC4, 0x03, 0x00, 0x02, 0x04, 0xF0, 0x21, 0xF3, 0x00});
  // Words fully present when the file ends after this many data bytes.
  for (std::size_t cut = 0; cut <= data.size(); ++cut) {
    dir_.Write("CUT.LEX", head + data.substr(0, cut));
    std::vector<std::string> expected;
    if (cut >= 4) expected.push_back(DecodeWord(Bytes({0xC4, 0x03})));
    if (cut >= 8) expected.push_back(DecodeWord(Bytes({0x04, 0xF0})));
    if (cut >= 10) expected.push_back(DecodeWord(Bytes({0x04, 0xF3})));
    EXPECT_EQ(ReadWords("CUT.LEX"), expected) << "cut after " << cut;
  }
}

TEST_F(MainDictTest, ShortOrDamagedFiles) {
  const std::string full = MainHead({{512, 16453}}) + Bytes({0x00, 0x02, 0xC4, 0x03, 0x00});
  struct Case {
    const char* what;
    std::string file;
    std::vector<std::string> words;
  };
  std::string partial_entry = MainHead({{512, 16453}}).substr(0, testing::MainEntry(512) + 3);
  std::string entry_in_directory = full;
  testing::PutOffset(entry_in_directory, testing::MainEntry(100), 64);
  std::string entry_past_end = full;
  testing::PutOffset(entry_past_end, testing::MainEntry(700), 0xFFFFFFF0u);
  std::string entry_4096 = MainHead({{4096, 16453}}) + Bytes({0x00, 0x02, 0xC4, 0x03, 0x00});
  std::string empty_chain = MainHead({{100, 16452}, {512, 16453}}) + Bytes({0x00, 0x02, 0xC4, 0x03, 0x00});
  // the, then a record that claims 5 shared bytes where only 2 are.
  std::string wide_prefix = MainHead({{512, 16453}}) + Bytes({0x00, 0x02, 0xC4, 0x03, 0xA1, 0xF0, 0x00});
  const std::vector<Case> cases = {
      {"empty file", "", {}},
      {"header only", full.substr(0, kMainHeaderSize), {}},
      {"directory cut inside the entry", partial_entry, {}},
      {"directory cut after the entry", full.substr(0, testing::MainEntry(513)), {}},
      {"entry into the directory", entry_in_directory, {"the"}},
      {"entry past the end", entry_past_end, {"the"}},
      {"entry 4096 is read too", entry_4096, {"the"}},
      {"a chain without words", empty_chain, {"the"}},
      {"prefix count beyond the word before", wide_prefix, {"the", DecodeWord(Bytes({0xC4, 0x03, 0xF0}))}},
  };
  for (const Case& c : cases) {
    dir_.Write("D.LEX", c.file);
    EXPECT_EQ(ReadWords("D.LEX"), c.words) << c.what;
  }
}

TEST_F(MainDictTest, ChainsThatRunPastABlockAndNeverEnd) {
  // A chain of 200 records of 3 bytes (800 bytes, across blocks) without its
  // closing zero byte: every record is delivered, then the reader ends.
  std::string data = Bytes({0x00});
  std::vector<std::string> expected;
  for (int i = 0; i < 200; ++i) {
    const std::string form = Bytes({0x11, 1 + i / 16, 1 + i % 16});
    data += Bytes({0x03}) + form;
    expected.push_back(DecodeWord(form));
  }
  dir_.Write("LONG.LEX", MainHead({{5, 16453}}) + data);
  std::uint32_t count = 0;
  EXPECT_EQ(ReadWords("LONG.LEX", &count), expected);
  EXPECT_EQ(count, 200u);
}

TEST_F(MainDictTest, ReaderOpenAndExhaustion) {
  MainDictReader reader;
  EXPECT_TRUE(reader.AtEnd());
  EXPECT_FALSE(reader.NextWord());  // never opened: nothing, no fault
  EXPECT_FALSE(reader.Open(dir_.PathOf("MISSING.LEX")));
  EXPECT_EQ(reader.IoCode(), 2);
  EXPECT_EQ(reader.Name(), CompleteName(dir_.PathOf("MISSING.LEX")));
  EXPECT_FALSE(reader.NextWord());
  reader.MarkExhausted();
  EXPECT_TRUE(reader.AtEnd());

  dir_.MakeDir("FOLDER.LEX");
  EXPECT_FALSE(reader.Open(dir_.PathOf("folder.lex")));
  EXPECT_NE(reader.IoCode(), 0);

  WriteWords({"the"});
  ASSERT_TRUE(reader.Open(dir_.PathOf("x.lex")));
  EXPECT_FALSE(reader.AtEnd());
  reader.MarkExhausted();
  EXPECT_FALSE(reader.NextWord());
  EXPECT_EQ(reader.WordCount(), 0u);
  reader.Close();

  // No memory for the directory: the open fails with the code 0.
  pc::SetAllocationBudget(kMainDataOffset - 1);
  EXPECT_FALSE(reader.Open(dir_.PathOf("X.LEX")));
  EXPECT_EQ(reader.IoCode(), 0);
  EXPECT_TRUE(reader.AtEnd());
}

TEST_F(MainDictTest, WriterWithoutMemoryLeavesTheFileAlone) {
  dir_.Write("OLD.LEX", "precious");
  pc::SetAllocationBudget(kMainDataOffset - 1);
  MainDictWriter writer;
  EXPECT_FALSE(writer.Create(dir_.PathOf("OLD.LEX")));
  EXPECT_EQ(writer.IoCode(), 0);
  EXPECT_EQ(dir_.Read("OLD.LEX"), "precious");
  EXPECT_EQ(writer.AddWord(0, "\x03"), AddResult::kNotOpen);
  writer.Finish();
  writer.Close();
}

TEST_F(MainDictTest, WriterCannotCreate) {
  dir_.Write("RO.LEX", "kept");
  dir_.Chmod("RO.LEX", 0444);
  MainDictWriter writer;
  EXPECT_FALSE(writer.Create(dir_.PathOf("ro.lex")));
  EXPECT_EQ(writer.IoCode(), 13);
  EXPECT_EQ(dir_.Read("RO.LEX"), "kept");
  EXPECT_FALSE(writer.Create(dir_.PathOf("NO/SUCH/FOLDER.LEX")));
  EXPECT_EQ(writer.IoCode(), 2);
}

TEST_F(MainDictTest, AFullDeviceIsReportedWithItsCodeAndTheCompletedName) {
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  dir_.Symlink("/dev/full", "full.lex");
  MainDictWriter writer;
  EXPECT_FALSE(writer.Create(dir_.PathOf("full.lex")));
  ExpectWriteError(writer, 28, dir_.PathOf("full.lex"));
  EXPECT_EQ(writer.IoCode(), 28);
  EXPECT_EQ(writer.AddWord(0, "\x03"), AddResult::kNotOpen);
  EXPECT_FALSE(writer.Finish());
  EXPECT_FALSE(writer.Close());
  // A file handed over open: its errors give the name the caller chose.
  pc::File created;
  ASSERT_EQ(created.Open(dir_.PathOf("full.lex"), pc::OpenMode::kReadWrite), 0);
  MainDictWriter taking_over;
  EXPECT_FALSE(taking_over.Create(std::move(created), "as the user spelt it"));
  ASSERT_TRUE(taking_over.WriteError().has_value());
  EXPECT_EQ(taking_over.WriteError()->code, 28);
  EXPECT_EQ(taking_over.WriteError()->file, "as the user spelt it");
}

TEST_F(MainDictTest, AWriterWhoseWriteFailedTakesNothingMore) {
  // The disk fills up in the middle of the chains: one failed step, with the
  // code and the name, at the write that meets the limit. A caller that
  // carries on gets nothing more written, and nothing read past the buffer.
  const std::size_t limit = kMainDataOffset + 300;
  pc::testing::FileSizeLimit file_size_limit(limit);
  MainDictWriter writer;
  ASSERT_TRUE(writer.Create(dir_.PathOf("FILLS.LEX")));
  int reports = 0;
  std::size_t added = 0;
  std::string last;
  // Forms of 20 bytes in ascending order; each record takes at most 21 bytes.
  for (std::size_t i = 0; i < 2 * kMainWriteBufferSize / 20 && reports == 0; ++i) {
    last = std::string{static_cast<char>(1 + i / 250), static_cast<char>(1 + i % 250)} + std::string(18, '\x11');
    const AddResult result = writer.AddWord(100, last);
    if (result == AddResult::kWriteFailed) {
      ++reports;
      ExpectWriteError(writer, 27, dir_.PathOf("FILLS.LEX"));
    } else {
      ASSERT_EQ(result, AddResult::kAdded);
      ++added;
    }
  }
  EXPECT_EQ(reports, 1);
  // Not before the buffer was full: the limit lies inside its first write.
  EXPECT_GT(added, (kMainWriteBufferSize - 64) / 21);
  EXPECT_LE(added, kMainWriteBufferSize / 20);
  EXPECT_EQ(writer.AddWord(100, last + '\x01'), AddResult::kNotOpen);
  EXPECT_EQ(writer.AddWord(200, "\x03"), AddResult::kNotOpen);
  EXPECT_FALSE(writer.Finish());
  EXPECT_FALSE(writer.Close());
  ExpectWriteError(writer, 27, dir_.PathOf("FILLS.LEX"));
  EXPECT_LE(dir_.Read("FILLS.LEX").size(), limit);
}

TEST_F(MainDictTest, ChainsThatFailToReachTheDiskAreReportedByFinish) {
  // Chains shorter than the buffer go to the file only when the dictionary
  // is finished: a disk that fills up then is reported there, and the
  // placeholder directory is not written over.
  const std::size_t limit = kMainDataOffset + 3;
  std::string name;
  {
    pc::testing::FileSizeLimit file_size_limit(limit);
    MainDictWriter writer;
    ASSERT_TRUE(writer.Create(dir_.PathOf("LATE.LEX")));
    name = writer.Name();
    std::vector<std::pair<int, std::string>> words;
    for (const char* word : {"tea", "tee", "the", "zebra", "apple"}) words.emplace_back(WordBin(word), EncodeWord(word));
    std::sort(words.begin(), words.end());
    for (const auto& [bin, form] : words) ASSERT_EQ(writer.AddWord(bin, form), AddResult::kAdded);
    EXPECT_FALSE(writer.Finish());
    ExpectWriteError(writer, 27, dir_.PathOf("LATE.LEX"));
    EXPECT_EQ(writer.IoCode(), 27);
    EXPECT_EQ(writer.AddWord(4095, "\x03"), AddResult::kNotOpen);
    EXPECT_FALSE(writer.Finish());
    EXPECT_FALSE(writer.Close());
  }
  EXPECT_EQ(name, CompleteName(dir_.PathOf("LATE.LEX")));
  const std::string file = dir_.Read("LATE.LEX");
  EXPECT_EQ(file.size(), limit);
  EXPECT_TRUE(file.substr(0, kMainDataOffset) == MainHead({}));
  EXPECT_TRUE(ReadWords("LATE.LEX").empty());
}

TEST_F(MainDictTest, ChainsAreReadWhereverTheDirectorySendsThem) {
  // A damaged directory: chains in no order of the file, one far behind the
  // others, one that starts inside another and one shared by two bins. Each
  // bin's words are the bytes at its offset, however far the reader had read.
  const std::string far_gap(3 * kMainWriteBufferSize / 2, '\0');
  const std::string near_chain = Bytes({0x02, 0xC4, 0x03, 0x21, 0xF3, 0x00});      // the, tea
  const std::string far_chain = Bytes({0x02, 0x04, 0xF0, 0x00});                   // tee
  const std::uint32_t near_at = kMainDataOffset + 1;
  const std::uint32_t far_at = static_cast<std::uint32_t>(near_at + near_chain.size() + far_gap.size());
  const std::string file = MainHead({{10, far_at}, {20, near_at}, {30, near_at + 3}, {40, far_at}, {50, near_at}}) +
                           Bytes({0x00}) + near_chain + far_gap + far_chain;
  dir_.Write("WILD.LEX", file);
  const std::string the = DecodeWord(Bytes({0xC4, 0x03}));
  const std::string tea = DecodeWord(Bytes({0xC4, 0xF3}));
  const std::string tee = DecodeWord(Bytes({0x04, 0xF0}));
  // Bin 30 starts at the record of tea, which takes one byte over from a word
  // before it: the last word of bin 20, the.
  EXPECT_EQ(ReadWords("WILD.LEX"), (std::vector<std::string>{tee, the, tea, tea, tee, the, tea}));
}

TEST_F(MainDictTest, AFailedWriteLeavesTheProcessAndItsStreamsAlone) {
  // The error is the caller's to tell: the writer prints nothing and ends
  // nothing.
  pc::SetExitHandler(ThrowingExit);
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  dir_.Symlink("/dev/full", "FULL.LEX");
  MainDictWriter writer;
  ::testing::internal::CaptureStderr();
  ::testing::internal::CaptureStdout();
  bool created = true;
  EXPECT_NO_THROW(created = writer.Create(dir_.PathOf("FULL.LEX")));
  EXPECT_NO_THROW(writer.Close());
  const std::string out = ::testing::internal::GetCapturedStdout();
  const std::string err = ::testing::internal::GetCapturedStderr();
  pc::SetExitHandler(nullptr);
  EXPECT_FALSE(created);
  ExpectWriteError(writer, 28, dir_.PathOf("FULL.LEX"));
  EXPECT_EQ(out + err, "");
}

}  // namespace
}  // namespace dictionary

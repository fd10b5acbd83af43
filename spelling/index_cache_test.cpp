// The suggestion index as a cache file: what is mapped answers as what was
// built, and a file that is damaged, cut short, foreign or forged is never
// taken on trust.
#include "spelling/index_cache.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "pc/testing/scratch_dir.h"
#include "spelling/dictionary_index.h"
#include "spelling/suggest/index_file.h"
#include "spelling/suggestions.h"

namespace dictionary_tool {
namespace {

using suggest::DictionaryKey;
using suggest::IndexData;
using suggest::IndexFileVerdict;

// Made-up words from syllables, enough of them for the side-by-side build.
suggest::WordList ManyWords(std::size_t want) {
  static const char* const kParts[] = {"re", "ce", "ive", "de", "li", "ve", "the", "n", "hel", "lo", "wor", "ld",
                                       "ph", "o", "ne", "st", "ra", "ck", "\x86", "\x9B", "a", "in", "g"};
  suggest::WordList list;
  const std::size_t n = std::size(kParts);
  for (std::size_t i = 0; list.size() < want; ++i) {
    std::string w;
    for (std::size_t k = i + 1; k != 0 && w.size() < 20; k /= n) w += kParts[k % n];
    list.Add(w);
  }
  for (const char* w : {"receive", "relieve", "hello", "world", "phone"}) list.Add(w);
  return list;
}

// The pieces of a file made one block, where a mapping would put it (on an
// aligned start).
struct FileBytes {
  std::shared_ptr<std::uint64_t[]> held;
  std::string_view bytes;
};
FileBytes Held(const std::string& bytes) {
  FileBytes f;
  f.held = std::shared_ptr<std::uint64_t[]>(new std::uint64_t[bytes.size() / 8 + 1]);
  std::memcpy(f.held.get(), bytes.data(), bytes.size());
  f.bytes = std::string_view(reinterpret_cast<const char*>(f.held.get()), bytes.size());
  return f;
}
std::string FileOf(const IndexData& index, const DictionaryKey& key) {
  std::string out;
  for (const std::string_view piece : suggest::ImageOfIndex(index, key).pieces) out += piece;
  return out;
}
std::unique_ptr<IndexData> Read(const std::string& bytes, const DictionaryKey& key, IndexFileVerdict& verdict) {
  const FileBytes f = Held(bytes);
  return suggest::IndexOfFile(f.bytes, key, f.held, {}, verdict);
}

const DictionaryKey kKey{{11, 22}, 333};
const char* const kTyped[] = {"recieve", "helo", "wrold", "fone", "rece", "xyz", "lilive", "st\x86", "a"};

TEST(IndexFileTest, WhatIsMappedAnswersAsWhatWasBuiltAloneOrSideBySide) {
  const suggest::WordList words = ManyWords(40000);
  const SuggestionIndex alone(std::make_unique<IndexData>(words));
  WorkerThreads workers(4);
  auto parallel = std::make_unique<IndexData>(words, IndexShare(workers, std::size_t{1} << 30));
  const std::string file = FileOf(*parallel, kKey);
  const SuggestionIndex built(std::move(parallel));
  IndexFileVerdict verdict{};
  std::unique_ptr<IndexData> read = Read(file, kKey, verdict);
  ASSERT_TRUE(read);
  EXPECT_EQ(verdict, IndexFileVerdict::kSound);
  const SuggestionIndex mapped(std::move(read));
  EXPECT_EQ(mapped.WordCount(), alone.WordCount());
  EXPECT_EQ(&mapped.Data().language, &alone.Data().language);
  for (const char* typed : kTyped) {
    EXPECT_EQ(SuggestWords(mapped, typed), SuggestWords(alone, typed)) << typed;
    EXPECT_EQ(SuggestWords(built, typed), SuggestWords(alone, typed)) << typed;
    EXPECT_EQ(mapped.Holds(typed), alone.Holds(typed));
  }
  EXPECT_TRUE(mapped.Holds("receive"));
  // The same index always gives the same bytes.
  EXPECT_EQ(FileOf(mapped.Data(), kKey), FileOf(alone.Data(), kKey));
}

// Lists whose repeats, empty words and shared keys straddle the places
// where a side-by-side build cuts its runs: the runs' parts must join into
// the very index built alone.
TEST(IndexFileTest, RunsOfASideBySideBuildJoinAsOne) {
  struct Case {
    const char* name;
    std::vector<std::string> distinct;
    std::size_t words;
  };
  const Case cases[] = {
      {"few words, each many times, and empty ones", {"", "receive", "recieve", "the", "b\x86r", ""}, 50000},
      {"every word one key", {"kat", "kaat", "katt", "cat", "catt", "kkat", "kate"}, 40000},
      {"one word", {"hello"}, 40000},
      {"Norwegian letters", {"bl\206b\221r", "\x9Bl", "s\x86", "gr\x9Bt", "kj\x91re", "hest"}, 45000},
  };
  WorkerThreads workers(kMostWorkerThreads);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    suggest::WordList words;
    // Runs of one word and mixes, so that a run's first and last words
    // repeat its neighbours'.
    for (std::size_t i = 0; words.size() < c.words; ++i) {
      words.Add(c.distinct[(i / 7) % c.distinct.size()]);
      words.Add(c.distinct[i % c.distinct.size()] + std::string(i % 3, 'e'));
    }
    const IndexData alone(words);
    const IndexData parallel(words, IndexShare(workers, std::size_t{1} << 30));
    EXPECT_EQ(&parallel.language, &alone.language);
    EXPECT_EQ(parallel.keys.size(), alone.keys.size());
    EXPECT_EQ(FileOf(parallel, kKey), FileOf(alone, kKey));
  }
}

TEST(IndexFileTest, EveryChangedByteAndEveryCutIsRefused) {
  suggest::WordList words;
  for (const char* w : {"receive", "relieve", "the", "then", "hello", "world", "bl\206b\221r", "ogs\x86"}) words.Add(w);
  const IndexData index(words);
  const std::string file = FileOf(index, kKey);
  IndexFileVerdict verdict{};
  ASSERT_TRUE(Read(file, kKey, verdict));
  for (std::size_t i = 0; i < file.size(); ++i) {
    std::string changed = file;
    changed[i] = static_cast<char>(changed[i] ^ 0x10);
    EXPECT_FALSE(Read(changed, kKey, verdict)) << "byte " << i;
    EXPECT_NE(verdict, IndexFileVerdict::kSound);
  }
  for (std::size_t n = 0; n < file.size(); ++n) EXPECT_FALSE(Read(file.substr(0, n), kKey, verdict)) << "cut at " << n;
  EXPECT_FALSE(Read(file + std::string(8, '\0'), kKey, verdict));  // nothing past the arrays
  // Another dictionary's index, and a file that is no index at all.
  EXPECT_FALSE(Read(file, {{11, 23}, 333}, verdict));
  EXPECT_EQ(verdict, IndexFileVerdict::kOtherDictionary);
  EXPECT_EQ(suggest::JudgeIndexHeader(file, {{11, 22}, 334}), IndexFileVerdict::kOtherDictionary);
  EXPECT_EQ(suggest::JudgeIndexHeader(std::string(600, 'x'), kKey), IndexFileVerdict::kNotAnIndex);
  EXPECT_EQ(suggest::JudgeIndexHeader(file.substr(0, 100), kKey), IndexFileVerdict::kNotAnIndex);
  EXPECT_EQ(suggest::JudgeIndexHeader(file, kKey), IndexFileVerdict::kSound);
}

TEST(IndexFileTest, AForgedFileWithRightHashesIsStillCheckedBeforeUse) {
  suggest::WordList words;
  for (const char* w : {"receive", "relieve", "the", "then", "hello", "world", "phone", "fone"}) words.Add(w);
  const IndexData index(words);
  const std::string file = FileOf(index, kKey);
  std::size_t refused = 0;
  // Every byte of the arrays made 0xFF or 0x00, the header made to fit: a
  // file that is taken must serve searches (the sanitizer build sees any
  // read out of place).
  for (std::size_t i = suggest::kIndexHeaderBytes; i < file.size(); ++i) {
    for (const char value : {'\xFF', '\x00', '\x01'}) {
      std::string forged = file;
      forged[i] = value;
      IndexFileVerdict verdict{};
      std::unique_ptr<IndexData> read = Read(suggest::ResealedIndexFile(forged, kKey), kKey, verdict);
      if (!read) {
        ++refused;
        continue;
      }
      const SuggestionIndex taken(std::move(read));
      for (const char* typed : kTyped) EXPECT_LE(SuggestWords(taken, typed).size(), 10u);
    }
  }
  EXPECT_GT(refused, 0u);
  IndexFileVerdict verdict{};
  EXPECT_TRUE(Read(suggest::ResealedIndexFile(file, kKey), kKey, verdict));
}

struct Cache {
  pc::testing::ScratchDir dir;
  std::string folder = dir.PathOf("cache/qvdict");
  suggest::WordList words = ManyWords(300);
  IndexData index{words};
  std::size_t FileCount() const {
    std::size_t n = 0;
    for (const auto& e : std::filesystem::directory_iterator(folder)) n += e.is_regular_file() ? 1 : 0;
    return n;
  }
};

TEST(IndexCacheTest, AStoredIndexIsFoundByItsDictionaryAndNoOther) {
  Cache c;
  const IndexCache cache(c.folder);
  EXPECT_FALSE(cache.FoundSound(kKey));
  EXPECT_FALSE(cache.Find(kKey, {}));
  ASSERT_EQ(cache.Store(c.index, kKey), 0);
  EXPECT_TRUE(cache.FoundSound(kKey));
  const std::unique_ptr<IndexData> found = cache.Find(kKey, {});
  ASSERT_TRUE(found);
  EXPECT_EQ(found->words.size(), c.index.words.size());
  EXPECT_FALSE(cache.FoundSound({{11, 22}, 334}));
  EXPECT_FALSE(cache.Find({{12, 22}, 333}, {}));
  // The bytes were written beside and renamed: the folder holds the one file.
  EXPECT_EQ(c.FileCount(), 1u);
}

TEST(IndexCacheTest, ACacheThatCannotBeWrittenIsAnErrorNotAFailure) {
  Cache c;
  c.dir.Write("file", "x");
  const IndexCache under_a_file(c.dir.PathOf("file/qvdict"));
  EXPECT_NE(under_a_file.Store(c.index, kKey), 0);
  EXPECT_FALSE(under_a_file.Find(kKey, {}));
  EXPECT_FALSE(under_a_file.FoundSound(kKey));
  const IndexCache none("");
  EXPECT_NE(none.Store(c.index, kKey), 0);
  EXPECT_FALSE(none.FoundSound(kKey));
}

TEST(IndexCacheTest, TheLeastRecentlyUsedGoWhenTheCacheHoldsTooMuch) {
  Cache c;
  const IndexCache cache(c.folder, 1);  // room for the newest only
  const DictionaryKey a{{1, 1}, 1}, b{{2, 2}, 2};
  ASSERT_EQ(cache.Store(c.index, a), 0);
  // A file left by a run killed long ago, and one being written now.
  c.dir.Write("cache/qvdict/x.index.new-1-0", "part");
  c.dir.Write("cache/qvdict/y.index.new-2-0", "part");
  std::filesystem::last_write_time(c.dir.PathOf("cache/qvdict/x.index.new-1-0"),
                                   std::filesystem::file_time_type::clock::now() - std::chrono::hours(2));
  ASSERT_EQ(cache.Store(c.index, b), 0);
  EXPECT_FALSE(cache.FoundSound(a));
  EXPECT_TRUE(cache.FoundSound(b));
  EXPECT_FALSE(c.dir.Exists("cache/qvdict/x.index.new-1-0"));
  EXPECT_TRUE(c.dir.Exists("cache/qvdict/y.index.new-2-0"));
  // Within the limit nothing goes.
  const IndexCache roomy(c.folder);
  ASSERT_EQ(roomy.Store(c.index, a), 0);
  EXPECT_TRUE(roomy.FoundSound(a));
  EXPECT_TRUE(roomy.FoundSound(b));
}

TEST(IndexCacheTest, TheFolderFollowsTheUsersSettings) {
  EXPECT_EQ(IndexCacheFolder("/x/cache", "/home/me"), "/x/cache/qvdict");
  EXPECT_EQ(IndexCacheFolder("", "/home/me"), "/home/me/.cache/qvdict");
  EXPECT_EQ(IndexCacheFolder("relative", "/home/me"), "/home/me/.cache/qvdict");
  EXPECT_EQ(IndexCacheFolder("", ""), "");
}

}  // namespace
}  // namespace dictionary_tool

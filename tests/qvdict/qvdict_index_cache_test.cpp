// The suggestion index kept under the user's cache folder, as runs meet
// it: first run and later ones answer alike, and a cache file that is
// damaged, foreign or stale (the dictionary rewritten in place with its
// size and time kept), or a cache that cannot be written, never changes an
// answer. The pipe checks a dictionary whole only once for each content.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "pc/testing/program_run.h"
#include "pc/testing/runs_together.h"
#include "pc/testing/scratch_dir.h"
#include "tests/qvdict/qvdict_run.h"

namespace {

using pc::testing::RunResult;
using pc::testing::ScratchDir;
using qvdict_e2e::Qvdict;
namespace fs = std::filesystem;

const char kWords[] = "hello\nworld\nreceive\nrelieve\nthe\nthen\n";
const char kExpected[] = "recieve: receive, relieve\nhelo: hello\nwrold: world, relieve\n";

struct Dictionary {
  ScratchDir dir;
  Dictionary() {
    dir.Write("w.txt", kWords);
    EXPECT_EQ(Qvdict(dir, {"add", "t.lex", "w.txt"}).exit_code, 0);
  }
  std::vector<fs::path> CacheFiles() const {
    std::vector<fs::path> files;
    if (!fs::exists(dir.PathOf("cache/qvdict"))) return files;
    for (const auto& e : fs::directory_iterator(dir.PathOf("cache/qvdict"))) files.push_back(e.path());
    return files;
  }
  std::string Suggest() const {
    const RunResult r = Qvdict(dir, {"suggest", "t.lex", "recieve", "helo", "wrold"});
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(r.stderr_bytes, "");
    return r.stdout_bytes;
  }
};

std::string ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The bytes written over the file's own, its size and time kept, as an
// in-place rewrite leaves them.
void RewriteInPlace(const fs::path& p, const std::string& bytes) {
  const fs::file_time_type time = fs::last_write_time(p);
  ASSERT_EQ(fs::file_size(p), bytes.size());
  {
    std::fstream out(p, std::ios::in | std::ios::out | std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  fs::last_write_time(p, time);
}

TEST(QvdictIndexCacheTest, TheFirstRunStoresTheIndexAndLaterRunsAnswerAlike) {
  Dictionary d;
  EXPECT_TRUE(d.CacheFiles().empty());  // an add builds no index
  EXPECT_EQ(d.Suggest(), kExpected);
  ASSERT_EQ(d.CacheFiles().size(), 1u);
  const fs::path file = d.CacheFiles()[0];
  EXPECT_EQ(file.extension(), ".index");
  const std::string bytes = ReadAll(file);
  EXPECT_EQ(d.Suggest(), kExpected);
  EXPECT_EQ(Qvdict(d.dir, {"check", "--suggest", "t.lex"}, "recieve the wrold\n").stdout_bytes,
            "recieve: receive, relieve\nwrold: world, relieve\n");
  // Used, not written again.
  ASSERT_EQ(d.CacheFiles().size(), 1u);
  EXPECT_EQ(ReadAll(file), bytes);
}

TEST(QvdictIndexCacheTest, ADamagedOrForeignCacheFileIsRebuiltAndNeverAnswers) {
  Dictionary d;
  EXPECT_EQ(d.Suggest(), kExpected);
  const fs::path file = d.CacheFiles().at(0);
  const std::string sound = ReadAll(file);
  // Another dictionary's index under this one's name.
  ScratchDir other;
  other.Write("w.txt", "apple\nbanana\ncherry\n");
  ASSERT_EQ(Qvdict(other, {"add", "o.lex", "w.txt"}).exit_code, 0);
  ASSERT_EQ(Qvdict(other, {"suggest", "o.lex", "aple"}).stdout_bytes, "aple: apple\n");
  std::string foreign;
  for (const auto& e : fs::directory_iterator(other.PathOf("cache/qvdict"))) foreign = ReadAll(e.path());
  std::string flipped = sound;
  flipped[flipped.size() / 2] = static_cast<char>(flipped[flipped.size() / 2] ^ 0x20);
  const struct {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"a byte changed", flipped},
      {"cut short", sound.substr(0, sound.size() / 3)},
      {"empty", ""},
      {"no index at all", std::string(4096, 'x')},
      {"another dictionary's", foreign},
  };
  for (const auto& c : cases) {
    fs::remove(file);
    { std::ofstream(file, std::ios::binary) << c.bytes; }
    EXPECT_EQ(d.Suggest(), kExpected) << c.what;
    // Replaced by a sound one.
    EXPECT_EQ(ReadAll(file), sound) << c.what;
  }
}

TEST(QvdictIndexCacheTest, ADictionaryRewrittenInPlaceWithItsSizeAndTimeIsNotAnsweredFromTheOldIndex) {
  Dictionary d;
  EXPECT_EQ(d.Suggest(), kExpected);
  // The same words but one: a file of the same size.
  ScratchDir other;
  other.Write("w.txt", "hallo\nworld\nreceive\nrelieve\nthe\nthen\n");
  ASSERT_EQ(Qvdict(other, {"add", "t.lex", "w.txt"}).exit_code, 0);
  RewriteInPlace(d.dir.PathOf("t.lex"), other.Read("t.lex"));
  EXPECT_EQ(d.Suggest(), "recieve: receive, relieve\nhelo: hallo\nwrold: world, relieve\n");
  // Each content has its index; the old one stays until the cache is full.
  EXPECT_EQ(d.CacheFiles().size(), 2u);
}

TEST(QvdictIndexCacheTest, ACacheThatCannotBeWrittenMeansBuildingInMemory) {
  Dictionary d;
  d.dir.Write("a-file", "x");
  for (const std::string& cache : {d.dir.PathOf("a-file"), d.dir.PathOf("a-file/below")}) {
    const RunResult r = Qvdict(d.dir, {"suggest", "t.lex", "recieve", "helo", "wrold"}, "", {{"XDG_CACHE_HOME", cache}});
    EXPECT_EQ(r.stdout_bytes, kExpected);
    EXPECT_EQ(r.stderr_bytes, "");
    EXPECT_EQ(r.exit_code, 1);
  }
  // Neither a cache folder nor a home.
  const RunResult r =
      Qvdict(d.dir, {"suggest", "t.lex", "recieve", "helo", "wrold"}, "", {{"XDG_CACHE_HOME", ""}, {"HOME", ""}});
  EXPECT_EQ(r.stdout_bytes, kExpected);
}

TEST(QvdictIndexCacheTest, RunsAtOnceOnAColdCacheAllAnswerAndLeaveOneWholeFile) {
  Dictionary d;
  pc::testing::RunSpec run;
  run.program = pc::testing::ProgramPath("qvdict");
  run.arguments = {"suggest", "t.lex", "recieve", "helo", "wrold"};
  run.working_directory = d.dir.path();
  run.environment = {{"XDG_CACHE_HOME", d.dir.PathOf("cache")}, {"HOME", d.dir.path()}};
  run.timeout_seconds = 120;
  std::vector<pc::testing::RunSpec> runs(4, run);
  // One run held up just before its rename, while the others write theirs.
  if (pc::testing::CanDelaySystemCalls()) runs[0] = pc::testing::DelayedAt(run, "rename", 1, 400);
  for (const RunResult& r : pc::testing::RunTogether(runs, 0)) {
    EXPECT_EQ(r.stdout_bytes, kExpected);
    EXPECT_EQ(r.exit_code, 1);
  }
  ASSERT_EQ(d.CacheFiles().size(), 1u);  // nothing written beside is left
  EXPECT_EQ(d.CacheFiles()[0].extension(), ".index");
  EXPECT_EQ(d.Suggest(), kExpected);
}

const char kBanner[] = "@(#) International Ispell Version 3.1.20 (but really qvdict 3.0)\n";

TEST(QvdictIndexCacheTest, ThePipeChecksEachContentWholeOnceAndDamageStillEndsTheRun) {
  Dictionary d;
  const std::string lines = "helo the\nwrold\n";
  const std::string answers = std::string(kBanner) + "& helo 1 0: hello\n*\n\n& wrold 2 0: world, relieve\n\n";
  // Cold (the whole check, the index built and stored), then warm (the
  // bytes known sound by their hash, the index mapped).
  for (const char* run : {"cold", "warm"}) {
    const RunResult r = Qvdict(d.dir, {"-a", "-d", "t.lex"}, lines);
    EXPECT_EQ(r.stdout_bytes, answers) << run;
    EXPECT_EQ(r.exit_code, 0) << run;
    EXPECT_EQ(d.CacheFiles().size(), 1u) << run;
  }
  EXPECT_EQ(Qvdict(d.dir, {"-l", "-d", "t.lex"}, "helo the wrold\n").stdout_bytes, "helo\nwrold\n");
  // Damage in a chain, the size and time kept: the cache knows these bytes
  // no more, the whole check finds the damage before the banner.
  std::string bytes = d.dir.Read("t.lex");
  bytes[bytes.size() - 3] = static_cast<char>(bytes[bytes.size() - 3] ^ 0x5A);
  RewriteInPlace(d.dir.PathOf("t.lex"), bytes);
  const RunResult damaged = Qvdict(d.dir, {"-a", "-d", "t.lex"}, lines);
  EXPECT_EQ(damaged.exit_code, 2);
  EXPECT_EQ(damaged.stdout_bytes, "");
  EXPECT_NE(damaged.stderr_bytes.find("damaged at offset"), std::string::npos) << damaged.stderr_bytes;
  const RunResult suggest = Qvdict(d.dir, {"suggest", "t.lex", "helo"});
  EXPECT_EQ(suggest.exit_code, 2);
  EXPECT_EQ(suggest.stdout_bytes, "");
}

}  // namespace

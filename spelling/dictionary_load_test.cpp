#include "spelling/dictionary_load.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "dictionary/dictionary_test_support.h"
#include "dictionary/main_dict_format.h"
#include "pc/file_faults.h"
#include "pc/file_lock.h"
#include "pc/testing/scratch_dir.h"

namespace dictionary_tool {
namespace {

using dictionary::EngineError;

const std::vector<std::string> kWords = {"tea", "tee", "the", "zebra", "apple", "house", "mouse"};

// Each way a load, a walk or a look-up fails: the error handed back, the
// words walked before the damage, and the process going on.
TEST(LoadedDictionaryTest, EveryFailureComesBackAsAValue) {
  const std::string sound = dictionary::testing::MainDictionaryOf(kWords);
  std::string changed = sound;
  changed[dictionary::kMainDataOffset + 2] = '\x7F';  // the first chain's first record
  const dictionary::WalkResult walk = dictionary::WalkMainDict(changed);
  ASSERT_FALSE(walk.ok);
  std::string directory = sound;
  directory[64 + 4 * 100] = '\x7F';
  pc::testing::ScratchDir dir;
  struct Case {
    const char* name;
    std::string bytes;  // empty: not written
    std::optional<EngineError::Kind> load;  // how Load fails (none: it loads)
    int code;
    std::optional<EngineError::Kind> walk;  // how Walk and Holds fail
    bool fault;  // the file layer fails its look-up with EIO
  };
  const std::vector<Case> cases = {
      {"sound.lex", sound, std::nullopt, 0, std::nullopt, false},
      {"text.lex", "plain text\n", EngineError::Kind::kNotADictionary, 0, std::nullopt, false},
      {"directory.lex", directory, EngineError::Kind::kDamaged, 0, std::nullopt, false},
      {"chain.lex", changed, std::nullopt, 0, EngineError::Kind::kDamaged, false},
      {"missing.lex", "", EngineError::Kind::kRead, ENOENT, std::nullopt, false},
      {"failing.lex", sound, EngineError::Kind::kRead, EIO, std::nullopt, true},
  };
  for (const Case& c : cases) {
    if (!c.bytes.empty()) dir.Write(c.name, c.bytes);
    const std::string path = dir.PathOf(c.name);
    if (c.fault) pc::faults::FailLookUp(pc::faults::LookUp::kStat, 0, EIO, path);
    LockNotices notices;
    LoadedDictionary loaded;
    const std::optional<EngineError> failed = loaded.Load(path, notices);
    pc::faults::FailLookUp(pc::faults::LookUp::kStat, 0, 0);
    ASSERT_EQ(failed.has_value(), c.load.has_value()) << c.name;
    if (failed) {
      EXPECT_EQ(failed->kind, *c.load) << c.name;
      EXPECT_EQ(failed->file, path) << c.name;
      EXPECT_EQ(failed->code, c.code) << c.name;
      continue;
    }
    std::vector<std::string> walked;
    const std::optional<EngineError> damage =
        loaded.Walk([&](int, std::string_view, std::string_view word) { walked.emplace_back(word); });
    ASSERT_EQ(damage.has_value(), c.walk.has_value()) << c.name;
    std::optional<EngineError> found_damage;
    std::size_t held = 0;
    for (const std::string& w : kWords) held += loaded.Holds(w, found_damage) ? 1 : 0;
    if (!damage) {
      EXPECT_EQ(walked.size(), kWords.size()) << c.name;
      EXPECT_EQ(held, kWords.size()) << c.name;
      EXPECT_FALSE(found_damage.has_value()) << c.name;
      continue;
    }
    EXPECT_EQ(damage->kind, *c.walk) << c.name;
    EXPECT_EQ(damage->file, path) << c.name;
    EXPECT_EQ(damage->offset, walk.damage.offset) << c.name;
    EXPECT_EQ(damage->what, walk.damage.what) << c.name;
    EXPECT_LT(walked.size(), kWords.size()) << c.name;
    // The look-up that reads the damaged chain says so; the others answer.
    ASSERT_TRUE(found_damage.has_value()) << c.name;
    EXPECT_EQ(found_damage->kind, EngineError::Kind::kDamaged) << c.name;
    EXPECT_LT(held, kWords.size()) << c.name;
  }
}

// A file with a second name is read under a shared lock: one another
// holder keeps past the wait is kInUse; a refused lock is told once a run.
TEST(LoadedDictionaryTest, AFileAnotherRunRewritesIsInUse) {
  pc::testing::ScratchDir dir;
  dir.Write("en.lex", dictionary::testing::MainDictionaryOf(kWords));
  std::filesystem::create_hard_link(dir.PathOf("en.lex"), dir.PathOf("other.lex"));
  ASSERT_EQ(::setenv("QV_LOCK_WAIT_MS", "0", 1), 0);
  pc::File holder;
  ASSERT_EQ(holder.Open(dir.PathOf("other.lex"), pc::OpenMode::kRead), 0);
  ASSERT_EQ(pc::LockFile(holder, pc::LockKind::kExclusive, [] {}), pc::LockOutcome::kTaken);
  LockNotices notices;
  LoadedDictionary loaded;
  ::testing::internal::CaptureStderr();
  const std::optional<EngineError> failed = loaded.Load(dir.PathOf("en.lex"), notices);
  ::testing::internal::GetCapturedStderr();
  ASSERT_TRUE(failed.has_value());
  EXPECT_EQ(failed->kind, EngineError::Kind::kInUse);
  EXPECT_EQ(failed->file, dir.PathOf("en.lex"));
  holder.Close();
  EXPECT_FALSE(loaded.Load(dir.PathOf("en.lex"), notices).has_value());

  ASSERT_EQ(::setenv("QV_LOCK_REFUSED", "1", 1), 0);
  ::testing::internal::CaptureStderr();
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(loaded.Load(dir.PathOf("en.lex"), notices).has_value());
  const std::string told = ::testing::internal::GetCapturedStderr();
  ::unsetenv("QV_LOCK_REFUSED");
  ::unsetenv("QV_LOCK_WAIT_MS");
  EXPECT_EQ(told, "qvdict: warning: " + dir.PathOf("en.lex") + ": cannot be locked here; going on without the lock\n");
  EXPECT_TRUE(notices.unlocked_told);
}

}  // namespace
}  // namespace dictionary_tool

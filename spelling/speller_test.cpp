/*
 * Loads dictionaries made from kWords and written to a scratch folder. The first test loads the
 * same bytes twice with one cache folder and expects the same answers both times. The second
 * spoils the bytes, the file access or the language name, and expects a null speller with an error
 * that tells why. The damage offsets and texts it expects come from WalkMainDict run over the same
 * bytes, so they follow the format instead of being fixed here.
 */
#include "spelling/speller.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "dictionary/dictionary_test_support.h"
#include "dictionary/main_dict_decoder.h"
#include "dictionary/main_dict_format.h"
#include "pc/error_reason.h"
#include "pc/file_faults.h"
#include "pc/testing/scratch_dir.h"
#include "spelling/error_text.h"
#include "spelling/worker_threads.h"

namespace dictionary_tool {
namespace {

using dictionary::EngineError;

// All in plain lower case, so they can be passed to HoldsFolded as they stand.
const std::vector<std::string> kWords = {"receive", "believe", "house",  "mouse", "spelling", "language",
                                         "dictionary", "table", "apple", "water", "window",   "garden"};

// Checked and corrected in this process: by the chains' words on the first
// load, and by the suggestion index once the cache has found the bytes
// sound, on this thread alone and on the worker threads.
TEST(SpellerTest, ChecksAndSuggestsOnADictionaryMadeHere) {
  const std::string bytes = dictionary::testing::MainDictionaryOf(kWords);
  ASSERT_TRUE(dictionary::WalkMainDict(bytes).ok);
  for (const unsigned threads : {1U, 0U}) {
    WorkerThreads workers(threads);
    // A new folder for each thread count, so that its first load finds an empty cache.
    pc::testing::ScratchDir dir;
    dir.Write("en.lex", bytes);
    dir.MakeDir("cache");
    for (const char* load : {"first", "found sound before"}) {
      std::optional<EngineError> error;
      const std::unique_ptr<Speller> speller =
          Speller::Load(dir.PathOf("en.lex"), error, workers, "", dir.PathOf("cache"));
      // The message is built only when the assertion fails, so *error is read just where Load
      // returned null.
      ASSERT_NE(speller, nullptr) << load << ": " << ErrorText(*error);
      EXPECT_FALSE(error.has_value());
      const std::string at = std::string(load) + ", threads " + std::to_string(threads);
      // No language was passed, so Load had to find English by itself. Comparing addresses asks
      // for the very same object, not an equal one.
      EXPECT_EQ(&speller->Language(), &suggest::English()) << at;
      for (const std::string& w : kWords) EXPECT_TRUE(speller->HoldsFolded(w)) << w << ", " << at;
      // Near misses must not pass: "hous" is the start of a held word, "windows" a held word with
      // a letter added.
      for (const char* w : {"recieve", "hous", "windows", "", "zzzz"}) EXPECT_FALSE(speller->HoldsFolded(w)) << w;
      struct Case {
        const char* typed;
        const char* first;
      };
      // Each typed word has two adjacent letters swapped, and the answer must follow its capitals:
      // "TABEL" gives "TABLE", "Recieve" gives "Receive".
      for (const Case& c : {Case{"recieve", "receive"}, Case{"Recieve", "Receive"}, Case{"langauge", "language"},
                            Case{"TABEL", "TABLE"}}) {
        const std::vector<std::string> got = speller->Suggest(c.typed, 5);
        ASSERT_FALSE(got.empty()) << c.typed << ", " << at;
        EXPECT_EQ(got.front(), c.first) << c.typed << ", " << at;
      }
    }
    // Had nothing been cached, the second load would decode the bytes again and still pass
    // everything above.
    EXPECT_FALSE(std::filesystem::is_empty(dir.PathOf("cache"))) << "the second load was not from the cache";
  }
}

// Whatever keeps a dictionary from being used comes back as a value, with
// the file and the offset or the system's reason, and the words qvdict's
// commands give it; nothing is printed and the process goes on.
TEST(SpellerTest, ADamagedOrUnreadableDictionaryIsAnErrorValue) {
  const std::string sound = dictionary::testing::MainDictionaryOf(kWords);
  std::string changed = sound;
  const std::size_t at = dictionary::kMainDataOffset + 5;
  // XOR with a nonzero value changes the byte whatever it held, which assigning a fixed value
  // might not.
  changed[at] = static_cast<char>(changed[at] ^ 0x5A);
  const dictionary::WalkResult changed_walk = dictionary::WalkMainDict(changed);
  // The walk must confirm the damage first, since its offset and text are what the case below
  // expects.
  ASSERT_FALSE(changed_walk.ok);
  const std::string cut = sound.substr(0, sound.size() - 4);
  const dictionary::WalkResult cut_walk = dictionary::WalkMainDict(cut);
  ASSERT_FALSE(cut_walk.ok);

  pc::testing::ScratchDir dir;
  struct Case {
    const char* what;
    std::string bytes;  // empty: the file is not written
    EngineError::Kind kind;
    int code;
    std::uint64_t offset;
    std::string text;  // after the path
    const char* language = "";
    bool fault = false;  // its look-up fails with EIO in the file layer
  };
  const std::vector<Case> cases = {
      {"plain text", "just some words\n", EngineError::Kind::kNotADictionary, 0, 0, ": not a main dictionary"},
      {"a byte changed", changed, EngineError::Kind::kDamaged, 0, changed_walk.damage.offset,
       ": damaged at offset " + std::to_string(changed_walk.damage.offset) + ": " + changed_walk.damage.what},
      {"cut short", cut, EngineError::Kind::kDamaged, 0, cut_walk.damage.offset,
       ": damaged at offset " + std::to_string(cut_walk.damage.offset) + ": " + cut_walk.damage.what},
      {"missing", "", EngineError::Kind::kRead, ENOENT, 0, ": " + pc::ErrorReason(ENOENT)},
      {"a failing disk", sound, EngineError::Kind::kRead, EIO, 0, ": " + pc::ErrorReason(EIO), "", true},
  };
  // The reported offset must not depend on how many threads share the check.
  for (const unsigned threads : {1U, 3U}) {
    WorkerThreads workers(threads);
    for (const Case& c : cases) {
      // Each case has a file name of its own, so the missing file stays missing in both rounds.
      const std::string name = std::string(c.what) + ".lex";
      if (!c.bytes.empty()) dir.Write(name, c.bytes);
      const std::string path = dir.PathOf(name);
      // The file itself is sound here, so the error can only come from the fault set on its path.
      if (c.fault) pc::faults::FailLookUp(pc::faults::LookUp::kStat, 0, EIO, path);
      ::testing::internal::CaptureStderr();
      std::optional<EngineError> error;
      const std::unique_ptr<Speller> speller = Speller::Load(path, error, workers, c.language);
      // The capture ends before the checks, so that their own output is not caught in it.
      const std::string printed = ::testing::internal::GetCapturedStderr();
      // Done after every case, so that a fault set for one does not reach the next.
      pc::faults::FailLookUp(pc::faults::LookUp::kStat, 0, 0);
      EXPECT_EQ(speller, nullptr) << c.what;
      ASSERT_TRUE(error.has_value()) << c.what;
      EXPECT_EQ(error->kind, c.kind) << c.what;
      EXPECT_EQ(error->file, path) << c.what;
      EXPECT_EQ(error->code, c.code) << c.what;
      EXPECT_EQ(error->offset, c.offset) << c.what;
      EXPECT_EQ(ErrorText(*error), path + c.text) << c.what;
      EXPECT_EQ(printed, "") << c.what;
    }
  }
  // A sound file under a language the table lacks.
  dir.Write("sound.lex", sound);
  std::optional<EngineError> error;
  WorkerThreads one(1);
  EXPECT_EQ(Speller::Load(dir.PathOf("sound.lex"), error, one, "klingon"), nullptr);
  ASSERT_TRUE(error.has_value());
  EXPECT_EQ(error->kind, EngineError::Kind::kUnknownLanguage);
  // rfind from position 0 tests only the beginning, which leaves the rest of the language list
  // free to grow.
  EXPECT_EQ(ErrorText(*error).rfind("klingon: not a language known (en, ", 0), 0U) << ErrorText(*error);
}

}  // namespace
}  // namespace dictionary_tool

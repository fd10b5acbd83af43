// Two dictionaries of different languages in one process, checked and
// corrected side by side on two threads that share one crew of workers:
// each answers by its own words and its own language's rules.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <thread>
#include <vector>

#include "dictionary/dictionary_test_support.h"
#include "pc/testing/scratch_dir.h"
#include "spelling/error_text.h"
#include "spelling/speller.h"
#include "spelling/suggest/language.h"
#include "spelling/word_judgement.h"
#include "spelling/worker_threads.h"

namespace dictionary_tool {
namespace {

// Words of letters no rule joins into the words asked about, enough of them
// that the index's build is shared among the workers.
void AddFiller(std::set<std::string>& words, std::uint32_t seed) {
  std::uint32_t x = seed;
  for (int i = 0; i < 40000; ++i) {
    x = x * 1664525u + 1013904223u;
    std::string w = "q";
    for (std::uint32_t n = 4 + (x >> 28) % 5, y = x; n > 0; --n, y = y * 2654435761u + 7)
      w += static_cast<char>('a' + (y >> 24) % 26);
    words.insert(w);
  }
}

struct Answer {
  std::string word;
  bool passes;
  std::string first_suggestion;  // of a word that does not pass
  bool operator==(const Answer&) const = default;
};

std::vector<Answer> Answers(const Speller& speller, const std::vector<std::string>& words) {
  const WordJudge judge([&speller](std::string_view folded) { return speller.HoldsFolded(folded); },
                        speller.Language());
  std::vector<Answer> out;
  for (const std::string& w : words) {
    const bool passes = judge.Passes(w);
    const std::vector<std::string> s = passes ? std::vector<std::string>{} : speller.Suggest(w, 5);
    out.push_back({w, passes, s.empty() ? "" : s.front()});
  }
  return out;
}

TEST(TwoDictionariesTest, NorwegianAndEnglishSideBySideEachByItsOwnWordsAndRules) {
  pc::testing::ScratchDir dir;
  // Code page 865: \x9B ø.
  std::set<std::string> norwegian{"data", "maskin", "barn", "hage", "arkiv", "navn", "hytte", "skjermen", "n\x9Bkkel"};
  std::set<std::string> english{"data", "base", "colour", "receive", "house", "garden", "name"};
  AddFiller(norwegian, 1);
  AddFiller(english, 2);
  dir.Write("nb_NO.lex", dictionary::testing::MainDictionaryOf(norwegian));
  dir.Write("en_GB.lex", dictionary::testing::MainDictionaryOf(english));

  WorkerThreads workers(4);
  std::optional<dictionary::EngineError> error;
  const std::unique_ptr<Speller> nb = Speller::Load(dir.PathOf("nb_NO.lex"), error, workers);
  ASSERT_TRUE(nb) << ErrorText(*error);
  const std::unique_ptr<Speller> en = Speller::Load(dir.PathOf("en_GB.lex"), error, workers);
  ASSERT_TRUE(en) << ErrorText(*error);
  EXPECT_EQ(&nb->Language(), &suggest::Norwegian());
  EXPECT_EQ(&en->Language(), &suggest::English());

  struct Expected {
    std::string word;
    bool nb_passes, en_passes;
    std::string nb_first, en_first;  // the first suggestion, where it is asked about
  };
  const Expected table[] = {
      // Compounds pass by the Norwegian rules; English joins no words.
      {"datamaskin", true, false, "", ""},
      {"barnehage", true, false, "", ""},
      {"arkivnavn", true, false, "", ""},
      {"database", false, false, "", ""},
      {"datamaskinskjermen", false, false, "", ""},  // three parts are too many
      // Each dictionary its own words, and its own corrections.
      {"colour", false, true, "", ""},
      {"hytte", true, false, "", ""},
      {"hyte", false, false, "hytte", ""},
      {"recieve", false, false, "", "receive"},
  };
  std::vector<std::string> asked;
  for (const Expected& e : table) asked.push_back(e.word);
  // Alone first, then side by side many times: the same answers.
  const std::vector<Answer> nb_alone = Answers(*nb, asked);
  const std::vector<Answer> en_alone = Answers(*en, asked);
  for (std::size_t i = 0; i < asked.size(); ++i) {
    const Expected& e = table[i];
    EXPECT_EQ(nb_alone[i].passes, e.nb_passes) << "nb " << e.word;
    EXPECT_EQ(en_alone[i].passes, e.en_passes) << "en " << e.word;
    if (!e.nb_first.empty()) {
      EXPECT_EQ(nb_alone[i].first_suggestion, e.nb_first) << "nb " << e.word;
      EXPECT_NE(en_alone[i].first_suggestion, e.nb_first) << "en " << e.word;
    }
    if (!e.en_first.empty()) {
      EXPECT_EQ(en_alone[i].first_suggestion, e.en_first) << "en " << e.word;
      EXPECT_NE(nb_alone[i].first_suggestion, e.en_first) << "nb " << e.word;
    }
  }
  std::vector<std::vector<Answer>> nb_runs, en_runs;
  std::thread a([&] {
    for (int round = 0; round < 20; ++round) nb_runs.push_back(Answers(*nb, asked));
  });
  std::thread b([&] {
    for (int round = 0; round < 20; ++round) en_runs.push_back(Answers(*en, asked));
  });
  a.join();
  b.join();
  for (const auto& run : nb_runs) EXPECT_EQ(run, nb_alone);
  for (const auto& run : en_runs) EXPECT_EQ(run, en_alone);
}

}  // namespace
}  // namespace dictionary_tool

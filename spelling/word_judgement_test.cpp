/*
 * Runs WordJudge and the free functions built on it against small word sets held in memory, so
 * that the stored words and the language data alone decide each verdict. Holding turns a set into
 * the lookup a judge asks, and ExpectSplits feeds a judge a table of words with the split each
 * should show. JudgedWords takes the longer path, where a text is cut into words, each goes
 * through WordJudge::Passes, and the visitor's answers are collected. The sets must outlive the
 * judges, since a lookup only refers to its set.
 */
#include "spelling/word_judgement.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "spelling/compound_words.h"
#include "spelling/suggest/language.h"

namespace dictionary_tool {
namespace {

// Code page 865: \x86 å, \x91 æ, \x9B ø, \x84 ä, \x94 ö, \x81 ü.
const std::set<std::string> kNorwegian{
    "n\x9Bkkel", "st\x9Brrelse", "versjon", "oppf\x9Bring", "hytte", "kosen", "ski", "f\x9Bre", "forholdene",
    "arkiv", "navn", "e-post", "post", "data", "maskin", "skjermen", "barn", "hage", "tegn", "tegns", "sett",
    "status", "kode", "linje", "felt", "rulle", "mappe", "utpakking", "pakking", "nettadresse", "adresse"};
// Kept in lower case, because a judge asks for folded words while the German cases below give
// nouns with their capital.
const std::set<std::string> kGerman{
    "verschl\x81sselung", "typ", "auswahl", "feldes", "konfiguration", "suche", "quelle", "zwischenspeichers",
    "kind", "garten", "haus", "tür", "sonne", "schein", "hund", "leine", "lied", "text", "feld", "bild",
    "zeichen", "satz"};

// Captures the set by reference, so the caller must pass one that outlives the judge; a temporary
// would leave the lookup dangling. The view is copied into a string because this set's comparator
// cannot look up a string_view.
HoldsFolded Holding(const std::set<std::string>& words) {
  return [&words](std::string_view w) { return words.count(std::string(w)) != 0; };
}

struct Case {
  std::string word;
  std::string shown;  // the split, or "" for a word refused
};

// A case with an empty `shown` demands kNotFound, so a word that is stored fails it just as a
// compound does.
void ExpectSplits(const std::set<std::string>& words, const suggest::Language& language,
                  const std::vector<Case>& cases) {
  const WordJudge judge(Holding(words), language);
  for (const Case& c : cases) {
    const Judgement j = judge.Judge(c.word);
    if (c.shown.empty()) {
      EXPECT_EQ(j.verdict, Judgement::Verdict::kNotFound) << c.word << ": " << ShownSplit(j.split);
    } else {
      // A wrong verdict ends the table here, as there is no split worth comparing; a wrong split
      // below is reported and the next case still runs.
      ASSERT_EQ(j.verdict, Judgement::Verdict::kCompound) << c.word;
      EXPECT_EQ(ShownSplit(j.split), c.shown) << c.word;
    }
  }
}

// Some refusals hang on one letter: "statusskode" would need status + -s- + kode, but status
// already ends in s. In "tegnsett" both tegn and tegns are stored, yet only tegn leaves a stored
// rest, sett.
TEST(WordJudgementTest, NorwegianCompoundsSplitAsTheLanguageJoinsWords) {
  ExpectSplits(kNorwegian, suggest::Norwegian(),
               {
                   {"n\x9Bkkelst\x9Brrelse", "n\x9Bkkel + st\x9Brrelse"},
                   {"N\x9BKKELST\x9BRRELSE", "n\x9Bkkel + st\x9Brrelse"},  // folded as check folds
                   {"versjonsoppf\x9Bring", "versjon + -s- + oppf\x9Bring"},
                   {"barnehage", "barn + -e- + hage"},
                   {"arkivnavn", "arkiv + navn"},
                   {"datamaskin", "data + maskin"},
                   // Refused: a slip, a part too short, more than two parts, a
                   // linking letter the part before ends in, a letter three times.
                   {"n\x9Bkkelst\x9Brelse", ""},
                   {"skif\x9Bre", ""},
                   {"datamaskinskjermen", ""},
                   {"tegnsett", "tegn + sett"},
                   {"statusskode", ""},
                   {"rulleefelt", ""},
                   {"mappenavn", "mappe + navn"},
                   {"utpakkking", ""},
                   // One letter too many or two swapped in a stored word is
                   // that word misspelt, though its parts are words.
                   {"nettadressse", ""},
                   {"netatdresse", ""},
               });
}

// "Konfigurationssuche" holds two s in a row and still passes: the first links, the second begins
// suche, and konfiguration ends in n.
TEST(WordJudgementTest, GermanCompoundsTakeTheirJoiningElements) {
  ExpectSplits(kGerman, suggest::German(),
               {
                   {"Konfigurationssuche", "konfiguration + -s- + suche"},
                   {"Kindergarten", "kind + -er- + garten"},
                   {"Sonnenschein", "sonne + -n- + schein"},
                   {"Hundeleine", "hund + -e- + leine"},
                   {"Quellenzwischenspeichers", "quelle + -n- + zwischenspeichers"},
                   {"Zeichensatz", "zeichen + satz"},
                   {"Verschl\x81sselungstyp", ""},  // typ: a part of three letters
                   {"Textfeldbild", ""},           // three parts
                   {"Hausx", ""},
               });
}

// Both judges get the same stored words, so only the language's data can make "database" pass in
// one and fail in the other.
TEST(WordJudgementTest, EnglishAndDanishJoinAsTheirDataSays) {
  const std::set<std::string> words{"data", "base", "sommer", "hus"};
  EXPECT_FALSE(WordJudge(Holding(words), suggest::English()).Passes("database"));
  EXPECT_TRUE(WordJudge(Holding(words), suggest::Danish()).Passes("database"));
  EXPECT_EQ(WordJudge(Holding(words), suggest::Danish()).Judge("data").verdict, Judgement::Verdict::kStored);
}

// Owns its strings, so results can be compared after the visitor's views are gone.
struct Judged {
  std::string as_written;
  std::string word;
  bool passes;
  bool operator==(const Judged&) const = default;
};

std::vector<Judged> JudgedWords(const WordJudge& judge, const std::string& text) {
  std::vector<Judged> out;
  ForEachJudgedWord(
      text, dictionary_change::Encoding::kUtf8, [&](std::string_view w) { return judge.Passes(w); },
      [&](std::string_view as_written, std::string_view word, bool passes) {
        out.push_back({std::string(as_written), std::string(word), passes});
      });
  return out;
}

// "e-post" passes whole although "e" is not stored, while "arkiv-xnavn" is not stored whole and
// comes as two words, of which only the second fails.
TEST(WordJudgementTest, AHyphenatedWordPassesStoredWholeElseItsPartsAreJudgedWhereTheyStand) {
  const WordJudge judge(Holding(kNorwegian), suggest::Norwegian());
  const std::string text = "En e-post, arkiv-xnavn og post-arkivnavn";
  const std::vector<Judged> got = JudgedWords(judge, text);
  EXPECT_EQ(got, (std::vector<Judged>{{"En", "En", false},
                                      {"e-post", "e-post", true},
                                      {"arkiv", "arkiv", true},
                                      {"xnavn", "xnavn", false},
                                      {"og", "og", false},
                                      {"post", "post", true},
                                      {"arkivnavn", "arkivnavn", true}}));
  // Each part is a view into the text: the pipe tells its offset from it.
  std::vector<std::size_t> offsets;
  // Walks the text again because JudgedWords keeps copies, which have lost their place in it. The
  // subtraction is meaningful only while each view points into `text` itself.
  ForEachJudgedWord(
      text, dictionary_change::Encoding::kUtf8, [&](std::string_view w) { return judge.Passes(w); },
      [&](std::string_view as_written, std::string_view, bool) {
        offsets.push_back(static_cast<std::size_t>(as_written.data() - text.data()));
      });
  // For example, arkiv begins at 11 and fills five bytes, the hyphen is at 16, so xnavn begins at
  // 17.
  EXPECT_EQ(offsets, (std::vector<std::size_t>{0, 3, 11, 17, 23, 26, 31}));
}

TEST(WordJudgementTest, WhyTellsHowEachWordPassed) {
  const WordJudge judge(Holding(kNorwegian), suggest::Norwegian());
  struct Case {
    std::string given;
    std::string why;
    bool passes;
  };
  const std::vector<Case> cases = {
      {"n\x9Bkkelst\x9Brrelse", "a compound: n\x9Bkkel + st\x9Brrelse", true},
      {"e-post", "stored", true},
      {"n\x9Bkkelst\x9Brelse", "not found", false},
      {"arkiv-xnavn", "its parts: arkiv (stored), xnavn (not found)", false},
      {"post-arkivnavn", "its parts: post (stored), arkivnavn (a compound: arkiv + navn)", true},
      {"uint32", "not checked: no word", true},
      {"(post)", "its words: post (stored)", true},
  };
  for (const Case& c : cases) {
    // Starts false, so a case expecting true shows that WhyJudged set it, also for "uint32", where
    // no word is there to fail.
    bool passes = false;
    EXPECT_EQ(WhyJudged(judge, c.given, passes), c.why) << c.given;
    EXPECT_EQ(passes, c.passes) << c.given;
  }
}

}  // namespace
}  // namespace dictionary_tool

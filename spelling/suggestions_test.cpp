/*
 * Checks the corrections end to end: an index is built from a few words, a slip goes through
 * SuggestWords, and the word that comes first is compared with the one meant. Most checks look at
 * the order and not at scores, so the costs may be tuned as long as the meant word still wins. The
 * indexes take their language from their words' letters, save in the two compound tests, which set
 * it before they ask. Case patterns, the guess of the language and the sound keys are tested
 * without an index.
 */
#include "spelling/suggestions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "spelling/suggest/language.h"
#include "spelling/suggest/sounds_like.h"

namespace dictionary_tool {
namespace {

// Small dictionaries whose words lie near one another, so that the first
// suggestion has rivals. Code page 865: \x86 å, \x91 æ, \x9B ø, \x9D Ø.
const std::vector<std::string> kEnglish{
    "receive", "relieve", "deceive", "believe", "recede", "the", "then", "they", "there", "their", "tee",
    "accommodate", "necessary", "separate", "desperate", "definitely", "defiantly", "address", "dress", "across",
    "occurred", "beginning", "begging", "weird", "wired", "friend", "fiend", "phone", "physics", "doubt", "dot",
    "enough", "cough", "knight", "night", "rhythm", "psychology", "tomorrow", "government", "calendar", "until",
    "written", "write", "phonetic", "sanitizer", "don't"};
const std::vector<std::string> kNorwegian{
    "hjelp", "hjelpe", "skj\x9Bnn", "kj\x9Bre", "ogs\x86", "ikke", "v\x91re", "vare", "f\x9Brst", "hvordan",
    "gjerne", "komme", "kome", "skrive", "takk", "morgen", "spr\x86k", "b\x9Bker", "sj\x9B", "tjue", "hjerte",
    "gj\x9Bre", "norsk", "ordbok", "stavekontroll", "\x9Bnske", "hjem", "jern", "nok", "noen"};

// Both are code page 865 bytes; `first` is in the small letters the dictionary holds, since
// SuggestWords does not put the typed case back.
struct Case {
  const char* typed;
  const char* first;
};

// Returns nothing because ASSERT_FALSE needs a void function. An empty list ends this call before
// front() is reached, so the later cases of the same kind are skipped, while the calling test goes
// on to its next kind. A wrong first word is only noted and the next case still runs.
void ExpectFirst(const SuggestionIndex& index, const std::vector<Case>& cases, const char* kind) {
  for (const Case& c : cases) {
    const std::vector<std::string> got = SuggestWords(index, c.typed);
    ASSERT_FALSE(got.empty()) << kind << ": " << c.typed;
    EXPECT_EQ(got.front(), c.first) << kind << ": " << c.typed;
  }
}

TEST(SuggestionsTest, EachKindOfSlipInEnglishGivesTheMeantWordFirst) {
  const SuggestionIndex index(kEnglish);
  ExpectFirst(index, {{"recieve", "receive"}, {"freind", "friend"}, {"wierd", "weird"}, {"teh", "the"}},
              "transposed");
  ExpectFirst(index, {{"accross", "across"}, {"untill", "until"}, {"tommorrow", "tomorrow"}}, "doubled");
  ExpectFirst(index, {{"adress", "address"}, {"begining", "beginning"}, {"goverment", "government"},
                      {"necesary", "necessary"}, {"dont", "don't"}},
              "dropped");
  ExpectFirst(index, {{"neccessary", "necessary"}, {"phyisics", "physics"}, {"rhythem", "rhythm"}}, "inserted");
  ExpectFirst(index, {{"frienf", "friend"}, {"rhytjm", "rhythm"}, {"calwndar", "calendar"}, {"doibt", "doubt"}},
              "neighbour key");
  // These may be spelt far from the word meant. For the four letters of "enuf" the walk over
  // spellings stops at a cost of 150, but words found by a near sound key are weighed whatever
  // their spelling costs.
  ExpectFirst(index, {{"fonetic", "phonetic"}, {"fysics", "physics"}, {"enuf", "enough"}, {"sikology", "psychology"},
                      {"seperate", "separate"}, {"definately", "definitely"}, {"sanitiser", "sanitizer"}},
              "sounds like");
}

TEST(SuggestionsTest, EachKindOfSlipInNorwegianGivesTheMeantWordFirst) {
  const SuggestionIndex index(kNorwegian);
  ExpectFirst(index, {{"ikek", "ikke"}, {"morgne", "morgen"}, {"hvrodan", "hvordan"}}, "transposed");
  ExpectFirst(index, {{"ordbbok", "ordbok"}, {"skrrive", "skrive"}, {"takkk", "takk"}}, "doubled");
  ExpectFirst(index, {{"stavekontrol", "stavekontroll"}, {"skrve", "skrive"}, {"hjlp", "hjelp"}}, "dropped");
  ExpectFirst(index, {{"hjerdte", "hjerte"}, {"norrsk", "norsk"}, {"ordboik", "ordbok"}}, "inserted");
  ExpectFirst(index, {{"takj", "takk"}, {"norsl", "norsk"}, {"spr\x86l", "spr\x86k"}, {"v\x91rw", "v\x91re"}},
              "neighbour key");
  // A letter with its accent is one byte in this code page, so "ogsa" and its correction are both
  // four bytes long: one letter replaced, with no gap in length.
  ExpectFirst(index, {{"ogsa", "ogs\x86"}, {"forst", "f\x9Brst"}, {"boker", "b\x9Bker"}}, "accent left out");
  ExpectFirst(index, {{"sj\x9Bnn", "skj\x9Bnn"}, {"jerte", "hjerte"}, {"j\x9Bre", "gj\x9Bre"}, {"kjue", "tjue"},
                      {"vordan", "hvordan"}},
              "sounds like");
}

TEST(SuggestionsTest, WordsTheDictionaryHoldsInAnyCaseGetNone) {
  const SuggestionIndex index(kEnglish);
  EXPECT_TRUE(index.Holds("Receive"));
  EXPECT_TRUE(index.Holds("DON'T"));
  EXPECT_FALSE(index.Holds("recieve"));
  // Folded, this is a held word, so SuggestWords returns before any search.
  EXPECT_TRUE(SuggestWords(index, "RECEIVE").empty());
  EXPECT_EQ(SuggestWords(index, "RECIEVE").front(), "receive");  // folded as check folds it
  EXPECT_EQ(index.WordCount(), kEnglish.size());
}

TEST(SuggestionsTest, TheCountBoundsTheListAndNothingNearGivesNone) {
  const SuggestionIndex index(kEnglish);
  // The list is cut after ranking, so a count of 2 gives the start of the longer list; this also
  // pins which word comes second.
  EXPECT_EQ(SuggestWords(index, "recieve", 2), (std::vector<std::string>{"receive", "relieve"}));
  EXPECT_TRUE(SuggestWords(index, "recieve", 0).empty());
  // Unlike the empty word and the count of 0, which return at once, this one is searched: no near
  // sound key, and no spelling within the wide limit of 200 for six letters.
  EXPECT_TRUE(SuggestWords(index, "xqzvwk").empty());
  EXPECT_TRUE(SuggestWords(index, "").empty());
  EXPECT_TRUE(SuggestWords(SuggestionIndex(std::vector<std::string>{}), "recieve").empty());
}

TEST(SuggestionsTest, WordsLongerThanTheDictionaryStoresAreWeighedByWhatItKeeps) {
  // A dictionary word is at most 50 characters; the typed word is cut there
  // as check cuts it.
  const std::string longest(50, 'a');
  const SuggestionIndex index({longest, "a"});
  EXPECT_EQ(SuggestWords(index, std::string(49, 'a') + "s").front(), longest);
  // Cut to 50 letters, the 70 become the stored word itself.
  EXPECT_TRUE(index.Holds(std::string(70, 'a')));
  EXPECT_TRUE(SuggestWords(index, std::string(200, 'b')).empty());
}

// Capitals and small letters are counted over the whole typed word. "RECIEVe" has six capitals but
// one small letter, so only its first letter counts; "2ND" has two capitals and no small letter,
// so all of "2nd" is raised and the digit stays as it is.
TEST(SuggestionsTest, SuggestionsTakeTheCasePatternOfTheTypedWord) {
  const struct {
    const char* typed;
    const char* suggestion;
    const char* shown;
  } cases[] = {
      {"recieve", "receive", "receive"},
      {"Recieve", "receive", "Receive"},
      {"RECIEVE", "receive", "RECEIVE"},
      {"RECIEVe", "receive", "Receive"},           // mixed: only the first capital counts
      {"rECIEVE", "receive", "receive"},
      {"I", "in", "In"},                           // one capital alone is a first letter
      {"OGSA", "ogs\x86", "OGS\x8F"},              // code page 865 capitals
      {"\x9Dnsk", "\x9Bnske", "\x9Dnske"},
      {"DONT", "don't", "DON'T"},
      {"2ND", "2nd", "2ND"},
  };
  for (const auto& c : cases) EXPECT_EQ(SpellLikeTyped(c.typed, c.suggestion), c.shown) << c.typed;
}

suggest::WordList ListOf(const std::vector<std::string>& words) {
  suggest::WordList list;
  for (const std::string& w : words) list.Add(w);
  return list;
}

// Each language is one object handed out by reference, so the addresses are compared and not the
// contents.
TEST(SuggestionsTest, TheLanguageComesFromTheLettersOfTheWords) {
  EXPECT_EQ(&suggest::GuessLanguage(ListOf(kEnglish)), &suggest::English());
  EXPECT_EQ(&suggest::GuessLanguage(ListOf(kNorwegian)), &suggest::Norwegian());
  // The literal is split before its last letter because a hex escape takes in every hex digit that
  // follows, and "e" is one.
  EXPECT_EQ(&suggest::GuessLanguage(ListOf({"f\x81r", "sch\x94n", "stra\xE1" "e", "haus"})), &suggest::German());
  // A borrowed word or two do not make a dictionary Norwegian.
  std::vector<std::string> borrowed;
  // The number at the end keeps the words apart when the list starts over: its 46 words give
  // "receive0", "receive46" and "receive92".
  for (int i = 0; i < 100; ++i) borrowed.push_back(kEnglish[static_cast<std::size_t>(i) % kEnglish.size()] + std::to_string(i));
  borrowed.emplace_back("sm\x94rg\x86sbord");
  EXPECT_EQ(&suggest::GuessLanguage(ListOf(borrowed)), &suggest::English());
}

// Keys are compared only with each other and never written out, so the signs a key is made of can
// change without touching this test.
TEST(SuggestionsTest, SpellingsThatSoundAlikeShareTheirKey) {
  const struct {
    const suggest::Language& language;
    const char* a;
    const char* b;
  } alike[] = {
      {suggest::English(), "phone", "fone"},       {suggest::English(), "knight", "nite"},
      {suggest::English(), "cell", "sell"},        {suggest::English(), "psychology", "sikology"},
      {suggest::Norwegian(), "skj\x9Bnn", "sj\x9Bn"}, {suggest::Norwegian(), "hvordan", "vordan"},
      {suggest::Norwegian(), "gj\x9Bre", "j\x9Bre"},  {suggest::German(), "vater", "fater"},
      {suggest::German(), "stadt", "statt"},       {suggest::German(), "stra\xE1" "e", "strasse"},
  };
  for (const auto& c : alike)
    EXPECT_EQ(suggest::SoundsLikeKey(c.language, c.a), suggest::SoundsLikeKey(c.language, c.b)) << c.a;
  // The same consonant on both sides of a vowel is heard twice.
  EXPECT_NE(suggest::SoundsLikeKey(suggest::English(), "tot"), suggest::SoundsLikeKey(suggest::English(), "to"));
}

}  // namespace
}  // namespace dictionary_tool

namespace dictionary_tool {
namespace {

// A slip in one part of a compound: the compound with that part corrected,
// ranked among the words by the same scores; a compound that passes gets
// none.
TEST(SuggestionsTest, ACompoundWithASlipInOnePartGetsTheCorrectedCompound) {
  // Not const, since SetLanguage changes it.
  SuggestionIndex index(std::vector<std::string>{"ski", "ski\x9Bre", "forholdene", "forholdet", "forhold", "n\x9Bkkel",
                                                 "st\x9Brrelse", "st\x9Brre", "versjon", "oppf\x9Bring", "s\x9Bke"});
  index.SetLanguage(suggest::Norwegian());
  struct Case {
    const char* typed;
    const char* first;
  };
  // The first two have the slip in the end: "ski\x9Bre" passes, "forholdenne" is corrected and
  // joined to it. The third needs the linking "s" taken off before "opf\x9Bring" is corrected,
  // then put back. The last has it in the beginning: "nkkel" is corrected before the held
  // "st\x9Brrelse".
  for (const Case& c : {Case{"ski\x9Breforholdenne", "ski\x9Breforholdene"},
                        Case{"n\x9Bkkelst\x9Brelse", "n\x9Bkkelst\x9Brrelse"},
                        Case{"versjonsopf\x9Bring", "versjonsoppf\x9Bring"},
                        Case{"nkkelst\x9Brrelse", "n\x9Bkkelst\x9Brrelse"}}) {
    const std::vector<std::string> got = SuggestWords(index, c.typed);
    ASSERT_FALSE(got.empty()) << c.typed;
    EXPECT_EQ(got.front(), c.first) << c.typed;
  }
  // Passing without being held shows that the empty list below comes from the judge and not from
  // the look-up of stored words.
  EXPECT_TRUE(index.Passes("n\x9Bkkelst\x9Brrelse"));
  EXPECT_FALSE(index.Holds("n\x9Bkkelst\x9Brrelse"));
  EXPECT_TRUE(SuggestWords(index, "n\x9Bkkelst\x9Brrelse").empty());
  // English joins no words: neither passes nor is suggested as one.
  index.SetLanguage(suggest::English());
  // The language is looked up at each call, so the change works at once on the index already
  // built.
  EXPECT_FALSE(index.Passes("n\x9Bkkelst\x9Brrelse"));
}

}  // namespace
}  // namespace dictionary_tool

namespace dictionary_tool {
namespace {

// A word the dictionary holds goes before a compound made of two it holds,
// unless the compound is much nearer: both are a letter from the typed word
// here, and the stored one is what was meant far more often.
TEST(SuggestionsTest, AStoredWordGoesBeforeAMadeCompoundAsNear) {
  SuggestionIndex index(std::vector<std::string>{"ablauf", "ablauffolgen", "fohlen", "folien", "verlag"});
  index.SetLanguage(suggest::German());
  struct Case {
    const char* typed;
    const char* first;
  };
  // In the first case "ablauf" with "fohlen" or "folien" is also one letter away, and the 60 added
  // to a compound's score puts the stored word ahead. In the second, "verlgan" is a swap and an
  // extra letter from "verlag", while the stored words lie much further off, so the compound wins
  // in spite of the 60.
  for (const Case& c : {Case{"ablauffolen", "ablauffolgen"}, Case{"ablaufverlgan", "ablaufverlag"}}) {
    const std::vector<std::string> got = SuggestWords(index, c.typed);
    ASSERT_FALSE(got.empty()) << c.typed;
    EXPECT_EQ(got.front(), c.first) << c.typed;
  }
}

}  // namespace
}  // namespace dictionary_tool

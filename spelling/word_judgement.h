// Whether a word of a text passes, as every front end judges it: stored as
// it stands, or a compound of stored words by its language's rules that is
// not more likely a stored word with a slip (a letter too many or two
// swapped, three of a letter in a row). A hyphenated word that is not
// stored whole is judged part by part.
#pragma once
#include <functional>
#include <string>
#include <string_view>

#include "dictionary_change/text_encoding.h"
#include "spelling/compound_words.h"
#include "spelling/suggest/language.h"

namespace dictionary_tool {

struct Judgement {
  enum class Verdict { kStored, kCompound, kNotFound };
  Verdict verdict = Verdict::kNotFound;
  CompoundSplit split;  // of a compound
};

class WordJudge {
 public:
  // `holds` answers for the folded words the judge asks about; it and the
  // language outlive the judge.
  WordJudge(HoldsFolded holds, const suggest::Language& language) : holds_(std::move(holds)), language_(language) {}

  // A word as the text gives it (code page 865, any case); one holding a
  // hyphen passes only stored whole.
  bool Passes(std::string_view word) const { return Judge(word).verdict != Judgement::Verdict::kNotFound; }
  Judgement Judge(std::string_view word) const;
  const suggest::Language& Language() const { return language_; }
  const HoldsFolded& Holds() const { return holds_; }

 private:
  // A compound that is more likely a stored word misspelt.
  bool LooksMisspelt(std::string_view folded) const;
  HoldsFolded holds_;
  const suggest::Language& language_;
};

// How a compound is shown: "nøkkel + størrelse", "versjon + -s- + oppføring".
std::string ShownSplit(const CompoundSplit& split);

// How check judges a word given alone (code page 865), for a user who asks
// why: "stored", "a compound: nøkkel + størrelse", "not found", "its parts:
// e (stored), post (not found)", "not checked: no word" (uint32: see
// text_words.h); `passes` whether every word in it passes.
std::string WhyJudged(const WordJudge& judge, std::string_view given, bool& passes);

// Each word of a text (see text_words.h) with whether it passes; a
// hyphenated word that does not pass whole comes as its parts instead, each
// where it stands in the text. `passes` takes the word in code page 865.
using PassesWord = std::function<bool(std::string_view word)>;
using JudgedWordVisitor = std::function<void(std::string_view as_written, std::string_view word, bool passes)>;
void ForEachJudgedWord(std::string_view text, dictionary_change::Encoding encoding, const PassesWord& passes,
                       const JudgedWordVisitor& visit, bool inside_run = false);
// The same for one word as ForEachTextWord gives it.
void JudgeTextWord(std::string_view as_written, std::string_view word, const PassesWord& passes,
                   const JudgedWordVisitor& visit);

}  // namespace dictionary_tool

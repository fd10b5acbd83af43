/*
 * Judges words against a dictionary and the compound rules of its language. A text is scanned into
 * words, a hyphened word is tried whole and then by its parts, and what is asked about is folded
 * before the lookup. A word not stored may still pass as a compound, unless it lies one common
 * slip from a stored word. The same path serves the check of a text and the explanation of a
 * single verdict.
 */
#include "spelling/word_judgement.h"

#include <utility>
#include <vector>

#include "spelling/folded_word.h"
#include "dictionary_change/word_normalisation.h"
#include "spelling/text_words.h"

namespace dictionary_tool {

Judgement WordJudge::Judge(std::string_view word) const {
  Judgement j;
  const std::string folded = FoldedWord(word);
  if (folded.empty()) return j;
  if (holds_(folded)) {
    j.verdict = Judgement::Verdict::kStored;
    return j;
  }
  // Hyphened words are not split as compounds here; JudgeTextWord has their parts judged one by
  // one.
  if (folded.find('-') != std::string::npos) return j;
  auto split = SplitCompound(folded, language_.compounds, holds_);
  // A slip can happen to split into stored parts, so a split alone is not enough. The test for
  // slips comes last because it may cost 2n - 1 lookups for n letters, 19 for a word of ten.
  if (!split || LooksMisspelt(folded)) return j;
  j.verdict = Judgement::Verdict::kCompound;
  j.split = std::move(*split);
  return j;
}

bool WordJudge::LooksMisspelt(std::string_view folded) const {
  // Three of a letter in a row are a slip, not a joint (utpakkking).
  for (std::size_t i = 2; i < folded.size(); ++i)
    if (folded[i] == folded[i - 1] && folded[i] == folded[i - 2]) return true;
  // A letter too many, doubled or swapped in a stored word: the commonest
  // slips, and cheap to undo (the others would cost many times the check).
  char v[dictionary_change::kLineCharacters];
  // The buffer sets the bound: folded may hold at most kLineCharacters bytes.
  const std::size_t n = folded.size();
  // Leaves out letter i in turn: hyttee gives hytte at i = 4.
  for (std::size_t i = 0; i < n; ++i) {
    folded.copy(v, i);
    folded.substr(i + 1).copy(v + i, n - i - 1);
    if (holds_(std::string_view(v, n - 1))) return true;
  }
  folded.copy(v, n);
  for (std::size_t i = 0; i + 1 < n; ++i) {
    // Swapping equal letters would only ask about the word itself, which Judge has already found
    // not stored. Otherwise recieve becomes receive at i = 3, and the swap is undone before the
    // next pair.
    if (v[i] == v[i + 1]) continue;
    std::swap(v[i], v[i + 1]);
    const bool held = holds_(std::string_view(v, n));
    std::swap(v[i], v[i + 1]);
    if (held) return true;
  }
  return false;
}

std::string ShownSplit(const CompoundSplit& split) {
  std::string out;
  for (std::size_t i = 0; i < split.parts.size(); ++i) {
    if (i > 0) out += " + ";
    // A linking part stands between hyphens, as in a + -s- + b.
    out += split.linking[i] ? "-" + split.parts[i] + "-" : split.parts[i];
  }
  return out;
}

namespace {

std::string Why(const Judgement& j) {
  switch (j.verdict) {
    case Judgement::Verdict::kStored: return "stored";
    case Judgement::Verdict::kCompound: return "a compound: " + ShownSplit(j.split);
    case Judgement::Verdict::kNotFound: break;
  }
  return "not found";
}

}  // namespace

std::string WhyJudged(const WordJudge& judge, std::string_view given, bool& passes) {
  passes = true;
  std::vector<std::pair<std::string, Judgement>> words;
  bool whole = false;
  ForEachTextWord(given, dictionary_change::Encoding::kCodePage865,
                  [&](std::string_view as_written, std::string_view word) {
                    // True once one scanned word covers all of the input, which tells the parts of
                    // a hyphened word from several separate words.
                    whole = whole || as_written.size() == given.size();
                    JudgeTextWord(as_written, word, [&](std::string_view w) { return judge.Passes(w); },
                                  [&](std::string_view, std::string_view w, bool) {
                                    // Copied, since the scanner reuses its buffer for the next
                                    // word.
                                    words.emplace_back(std::string(w), judge.Judge(w));
                                  });
                  });
  if (words.empty()) return "not checked: no word";
  for (const auto& [w, j] : words) passes = passes && j.verdict != Judgement::Verdict::kNotFound;
  if (whole && words.size() == 1) return Why(words.front().second);
  std::string out = words.size() > 1 && whole ? "its parts: " : "its words: ";
  for (std::size_t i = 0; i < words.size(); ++i) {
    if (i > 0) out += ", ";
    out += words[i].first + " (" + Why(words[i].second) + ")";
  }
  return out;
}

void JudgeTextWord(std::string_view as_written, std::string_view word, const PassesWord& passes,
                   const JudgedWordVisitor& visit) {
  if (word.find('-') == std::string_view::npos) {
    visit(as_written, word, passes(word));
    return;
  }
  if (passes(word)) {
    visit(as_written, word, true);
    return;
  }
  // A hyphen is one byte in every encoding and stands between two letters
  // or digits: the parts of the written word and of its code page 865 form
  // match one to one.
  while (!word.empty()) {
    // The hyphen is looked for in both forms because their offsets can differ: a typographic
    // apostrophe is three bytes in UTF-8 but one in word.
    const std::size_t w = word.find('-'), a = as_written.find('-');
    const std::string_view part = word.substr(0, w), written = as_written.substr(0, a);
    visit(written, part, passes(part));
    // The last part has no hyphen, and npos + 1 wraps to 0: without this break nothing would be
    // removed and the loop would not end.
    if (w == std::string_view::npos) break;
    word.remove_prefix(w + 1);
    as_written.remove_prefix(a + 1);
  }
}

void ForEachJudgedWord(std::string_view text, dictionary_change::Encoding encoding, const PassesWord& passes,
                       const JudgedWordVisitor& visit, bool inside_run) {
  ForEachTextWord(
      text, encoding,
      [&](std::string_view as_written, std::string_view word) { JudgeTextWord(as_written, word, passes, visit); },
      inside_run);
}

}  // namespace dictionary_tool

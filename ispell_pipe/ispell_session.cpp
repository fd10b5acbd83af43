/*
 * Answers an editor line by line in ispell's pipe protocol. A line is first classed as text or
 * command: text gets one answer line for each judged word and an empty line to close, while a
 * command changes the session and answers nothing. The session's state carries over from line to
 * line: the terse switch, the words accepted for this run and the personal list, which later lines
 * are judged by. Suggestions pass through the personal list and the line's encoding before they
 * are shown.
 */
#include "ispell_pipe/ispell_session.h"

#include <algorithm>

#include "dictionary_change/word_normalisation.h"
#include "spelling/folded_word.h"
#include "ispell_pipe/character_offsets.h"
#include "spelling/code_page_text.h"
#include "ispell_pipe/qvdict_version.h"
#include "spelling/line_encoding.h"
#include "ispell_pipe/pipe_line.h"
#include "spelling/text_words.h"

namespace dictionary_tool {

using dictionary_change::Encoding;

std::string IspellBanner() {
  return std::string("@(#) International Ispell Version 3.1.20 (but really qvdict ") + kQvdictVersion + ")";
}

void IspellSession::AnswerOverlong(std::string& out) {
  out += "Error: a line over " + std::to_string(kMaxPipeLine) + " bytes is not checked\n\n";
}

// A word the personal list marks wrong is flagged whatever the dictionary
// holds, unless the editor accepted it for this run.
bool IspellSession::Correct(const std::string& folded) const {
  // The order decides: acceptance overrules a wrong mark, and a wrong mark overrules both the
  // dictionary and the personal list's own words.
  if (accepted_.count(folded) != 0) return true;
  if (personal_.MarksWrong(folded)) return false;
  return dictionary_.holds(folded) || personal_.Holds(folded);
}

void IspellSession::Answer(std::string_view line, std::string& out) {
  const PipeLine p = ClassifyPipeLine(line);
  if (p.kind == PipeLineKind::kText) {
    AnswerText(line, p.rest, p.skipped, out);
    return;
  }
  // front() needs at least one byte, so an empty line has to be classed as text.
  Command(line, p.rest, line.front());
}

void IspellSession::Command(std::string_view line, std::string_view argument, char command) {
  const Encoding encoding = JudgeLineEncoding(line, named_);
  switch (command) {
    case '!': terse_ = true; return;
    case '%': terse_ = false; return;
    case '#':
      // A command has no answer to carry an error, so the outcome of the save is kept in the
      // session.
      save_failure_ = personal_.Save().code;
      return;
    case '*':
    case '&':
    case '@': break;
    default: return;  // modes that change nothing here
  }
  if (argument.empty() || argument.find('\0') != std::string_view::npos) return;
  if (encoding == Encoding::kUtf8 && !IsValidUtf8(argument)) return;
  if (command == '@') {
    // Stored folded, the form in which Correct looks words up. A word that code page 865 cannot
    // hold is not accepted.
    if (const auto word = CodePage865Of(argument, encoding)) accepted_.insert(FoldedWord(*word));
    return;
  }
  if (command == '&') {
    // Adds the word in lower case; if code page 865 cannot hold it, it falls through and is added
    // as written, as for "*".
    if (const auto word = CodePage865Of(argument, encoding)) {
      personal_.Add(Utf8Of(dictionary_change::LowerWord(*word)));
      return;
    }
  }
  personal_.Add(Utf8OfLine(argument, encoding));
}

void IspellSession::AnswerText(std::string_view line, std::string_view text, std::size_t skipped, std::string& out) {
  // Refused lines also end in an empty line, so an editor reading up to one does not wait for
  // more.
  if (text.find('\0') != std::string_view::npos) {
    out += "Error: a line holding a NUL byte is not checked\n\n";
    return;
  }
  const Encoding encoding = JudgeLineEncoding(line, named_);
  if (encoding == Encoding::kUtf8 && !IsValidUtf8(text)) {
    out += "Error: a line that is not valid UTF-8 is not checked\n\n";
    return;
  }
  // Offsets counted as the words go by, not again from the line's start
  // for each misspelt one.
  std::size_t counted_bytes = 0, counted_units = 0;
  const auto passes = [this](std::string_view word) { return judge_.Passes(word); };
  ForEachJudgedWord(text, encoding, passes, [&](std::string_view as_written, std::string_view word, bool passed) {
    if (passed) {
      // Terse mode leaves out only the lines for words that passed; misspelt ones are still
      // answered.
      if (!terse_) out += "*\n";
      return;
    }
    // as_written must be a view into text itself, not a copy: its distance from the start is the
    // byte offset.
    const std::size_t at = static_cast<std::size_t>(as_written.data() - text.data());
    // Counts only the stretch since the last misspelt word, so words must come in the order of the
    // line. In UTF-8 "på tset", the word "tset" is at 4 in bytes but at 3 in characters, before
    // skipped is added.
    counted_units += OffsetUnitsIn(text.substr(counted_bytes, at - counted_bytes), encoding, offsets_);
    counted_bytes = at;
    const std::size_t offset = skipped + counted_units;
    std::vector<std::string> shown;
    for (const std::string& s : dictionary_.suggest(word)) {
      if (personal_.MarksWrong(FoldedWord(s))) continue;
      std::optional<std::string> in_line = InLineEncoding(s, encoding);
      if (!in_line || in_line->empty()) continue;
      // Repeats are dropped here, keeping the first place, so the number printed below is that of
      // the suggestions really shown.
      if (std::find(shown.begin(), shown.end(), *in_line) == shown.end()) shown.push_back(std::move(*in_line));
    }
    if (shown.empty()) {
      out.append("# ").append(as_written).append(" ").append(std::to_string(offset)).append("\n");
      return;
    }
    // With two suggestions, "tset" at offset 3 is answered as "& tset 2 3: test, set".
    out.append("& ").append(as_written).append(" ").append(std::to_string(shown.size())).append(" ");
    out.append(std::to_string(offset)).append(":");
    for (std::size_t i = 0; i < shown.size(); ++i) out.append(i == 0 ? " " : ", ").append(shown[i]);
    out += "\n";
  });
  // Written even when the line held no word, since it is what ends the answer.
  out += "\n";
}

void IspellSession::ListMisspelt(std::string_view line, std::string& out) {
  const Encoding encoding = JudgeLineEncoding(line, named_);
  const auto passes = [this](std::string_view word) { return judge_.Passes(word); };
  // Writes only the misspelt words, spelt as in the line, without offsets, suggestions or a
  // closing empty line.
  ForEachJudgedWord(line, encoding, passes, [&](std::string_view as_written, std::string_view, bool passed) {
    if (passed) return;
    out.append(as_written);
    out += '\n';
  });
}

}  // namespace dictionary_tool

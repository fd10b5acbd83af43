/*
 * Keeps a list of words for each line of an open document and turns it into the misspelt words of
 * each paragraph. Scanning takes a line's spans from ScanLine and cuts them into unjudged words;
 * Judge stores with each a bit mask of the dictionaries that accept it, and MisspeltWords reads
 * those masks. The records in lines_ run parallel to the lines of doc_ and words hold byte offsets
 * into their line, so both must change together. After an edit Judge has to run before
 * MisspeltWords, because an unjudged word has an empty mask and counts as misspelt.
 */
#include "lsp/checked_document.h"

#include <algorithm>
#include <cctype>

#include "spelling/text_words.h"

namespace lsp {
namespace {

constexpr std::string_view kModeline = "spell-lang:";

// The language a modeline names, and the bytes [from, to) of the modeline,
// whose words are no prose.
std::string ModelineOf(std::string_view line, std::size_t& begin, std::size_t& end) {
  // In "# spell-lang: nb-NO" the key is at 2 and the tag at 14; the first run stops at the hyphen
  // at 16 and the second goes on to 19, giving "nb-NO" and the range [2, 19). In "en-->" no letter
  // follows the hyphen, so "en" is left.
  const std::size_t at = line.find(kModeline);
  begin = end = 0;
  if (at == std::string_view::npos) return {};
  std::size_t from = at + kModeline.size();
  while (from < line.size() && (line[from] == ' ' || line[from] == '\t')) ++from;
  std::size_t to = from;
  while (to < line.size() && line[to] != ' ' && line[to] != '\t' && line[to] != ';' && line[to] != '*' &&
         line[to] != '-' && line[to] != '>')
    ++to;
  // "nb-NO" and "en-US" keep their hyphen: a tag goes on past one letter run.
  while (to + 1 < line.size() && line[to] == '-' && std::isalpha(static_cast<unsigned char>(line[to + 1]))) {
    ++to;
    while (to < line.size() && std::isalnum(static_cast<unsigned char>(line[to]))) ++to;
  }
  begin = at;
  end = to;
  return std::string(line.substr(from, to - from));
}

}  // namespace

CheckedDocument::CheckedDocument(std::string text, Syntax syntax, bool identifiers)
    : doc_(std::move(text)), syntax_(syntax), identifiers_(identifiers) {
  lines_.resize(doc_.LineCount());
  ScanFrom(0, lines_.size());
}

void CheckedDocument::Scan(std::size_t index, LineState state) {
  Line& line = lines_[index];
  line.start = state;
  // A line may be scanned more than once, and old words must not stay beside the new ones.
  line.words.clear();
  const std::string_view text = doc_.Line(index);
  line.blank = text.find_first_not_of(" \t") == std::string_view::npos;
  std::size_t modeline_begin = 0, modeline_end = 0;
  line.modeline = ModelineOf(text, modeline_begin, modeline_end);
  std::vector<Span> spans;
  const LineState next = ScanLine(syntax_, state, text, spans);
  const auto take = [&](std::size_t from, std::size_t to) {
    const std::string_view part = text.substr(from, to - from);
    dictionary_tool::ForEachTextWord(part, dictionary_change::Encoding::kUtf8,
                                     [&](std::string_view as_written, std::string_view cp865) {
                                       // The word is a view into text, so pointer subtraction
                                       // gives its offset in the line even when take was given
                                       // only a part of it.
                                       const auto at = static_cast<std::size_t>(as_written.data() - text.data());
                                       if (at >= modeline_begin && at < modeline_end) return;
                                       Word w;
                                       w.begin = static_cast<std::uint32_t>(as_written.data() - text.data());
                                       w.end = static_cast<std::uint32_t>(w.begin + as_written.size());
                                       w.code_page_865 = cp865;
                                       line.words.push_back(std::move(w));
                                     });
  };
  for (const Span& s : spans) {
    if (!s.identifier) {
      take(s.begin, s.end);
    } else if (identifiers_) {
      for (const Span& w : IdentifierWords(text.substr(s.begin, s.end - s.begin)))
        take(s.begin + w.begin, s.begin + w.end);
    }
  }
  if (index + 1 < lines_.size()) lines_[index + 1].start = next;
  next_state_ = next;
}

void CheckedDocument::ScanFrom(std::size_t first, std::size_t at_least_to) {
  LineState state = first < lines_.size() ? lines_[first].start : LineState{};
  for (std::size_t i = first; i < lines_.size(); ++i) {
    if (i >= at_least_to && lines_[i].start == state && lines_[i].scanned) return;
    Scan(i, state);
    lines_[i].scanned = true;
    state = next_state_;
  }
}

void CheckedDocument::Apply(const std::optional<Range>& range, std::string_view new_text, PositionUnits units) {
  const ChangedLines c = doc_.Apply(range, new_text, units);
  // The first changed line still starts in the state the line before it left. It is kept here
  // because the records inserted below start out with a default state.
  const LineState first_start = c.first < lines_.size() ? lines_[c.first].start : LineState{};
  lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(c.first),
               lines_.begin() + static_cast<std::ptrdiff_t>(std::min(c.old_end, lines_.size())));
  // Fresh records hold no words and no verdicts, so an edit of one letter has the whole line
  // judged again.
  lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(c.first), c.new_end - c.first, Line{});
  if (c.first < lines_.size()) lines_[c.first].start = first_start;
  ScanFrom(c.first, c.new_end);
}

void CheckedDocument::Judge(const WordJudge& judge, std::uint64_t generation) {
  const bool all = generation != generation_;
  generation_ = generation;
  for (Line& line : lines_) {
    for (Word& w : line.words) {
      if (w.judged && !all) continue;
      const std::string_view text = doc_.Line(static_cast<std::size_t>(&line - lines_.data()));
      w.accepted = judge(text.substr(w.begin, w.end - w.begin), w.code_page_865);
      w.judged = true;
    }
  }
}

std::vector<Misspelt> CheckedDocument::MisspeltWords(std::size_t dictionaries, std::optional<std::size_t> fixed,
                                                     const MisspeltParts& parts) const {
  std::vector<Misspelt> out;
  std::size_t i = 0;
  while (i < lines_.size()) {
    if (lines_[i].blank) {
      ++i;
      continue;
    }
    std::size_t end = i;
    while (end < lines_.size() && !lines_[end].blank) ++end;
    std::size_t chosen = fixed.value_or(0);
    if (!fixed && dictionaries > 1) {
      // Votes for each dictionary: with the binary masks 01, 11, 10 and 10 the counts are 2 and 3,
      // so dictionary 1 is chosen. The strict comparison below keeps the lower index on a tie.
      std::vector<std::size_t> accepted(dictionaries, 0);
      for (std::size_t l = i; l < end; ++l)
        for (const Word& w : lines_[l].words)
          for (std::size_t d = 0; d < dictionaries; ++d) accepted[d] += (w.accepted >> d) & 1u;
      for (std::size_t d = 1; d < dictionaries; ++d)
        if (accepted[d] > accepted[chosen]) chosen = d;
    }
    for (std::size_t l = i; l < end; ++l) {
      const std::string_view text = doc_.Line(l);
      for (const Word& w : lines_[l].words) {
        // The mask has 32 bits, so chosen must be below 32.
        if (((w.accepted >> chosen) & 1u) != 0) continue;
        parts(chosen, text.substr(w.begin, w.end - w.begin), w.code_page_865,
              [&](std::string_view part, std::string_view part_865) {
                // A part has to be a view into this line's text, or the subtraction gives no
                // offset.
                const auto from = static_cast<std::size_t>(part.data() - text.data());
                out.push_back({l, from, from + part.size(), std::string(part_865), chosen});
              });
      }
    }
    i = end;
  }
  return out;
}

std::string_view CheckedDocument::ModelineLanguage() const {
  // A line with the key but no language after it is passed over. The view points into the line's
  // record and holds only until the next edit.
  for (const Line& line : lines_)
    if (!line.modeline.empty()) return line.modeline;
  return {};
}

}  // namespace lsp

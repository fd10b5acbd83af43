/*
 * Takes a word list's bytes apart into lines and puts them together again with changes.
 * SplitListLines cuts the bytes into views and has ReadListLine find each line's word;
 * RewrittenList goes through those lines and builds additions with ListLineOf, which refuses words
 * ReadListLine would not give back. The bytes must outlive the ListLines. A caller has to check
 * nul_at before a rewrite, as the lines are empty then and the old words would be lost.
 */
#include "spelling/personal_list_format.h"

#include <algorithm>
#include <unordered_map>

namespace dictionary_tool {
namespace {

// Without the cast, UTF-8 bytes from 0x80 up would be negative where char is signed and pass for
// control bytes.
bool IsControl(char c) { return static_cast<unsigned char>(c) < 0x20 || c == '\x7F'; }

}  // namespace

ListWord ReadListLine(std::string_view text) {
  ListWord w;
  if (text.empty() || text.front() == '#') return w;
  while (!text.empty() && static_cast<unsigned char>(text.back()) <= ' ') text.remove_suffix(1);
  std::string_view flags;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // "and\/or/!" gives the word "and/or" with the flag "!"; a backslash before anything but a
    // slash stays in the word.
    if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == '/') {
      w.word += '/';
      ++i;
    } else if (text[i] == '/') {
      flags = text.substr(i + 1);
      break;
    } else if (IsControl(text[i])) {
      return {};
    } else {
      w.word += text[i];
    }
  }
  while (!w.word.empty() && static_cast<unsigned char>(w.word.back()) <= ' ') w.word.pop_back();  // "word /!"
  if (w.word.empty()) return {};
  w.wrong = flags.find('!') != std::string_view::npos;
  return w;
}

ListLines SplitListLines(std::string_view bytes) {
  ListLines list;
  std::size_t end = bytes.size();
  while (end > 0 && bytes[end - 1] == '\0') --end;
  list.dropped_nuls = bytes.size() - end;
  list.kept = bytes.substr(0, end);
  if (const std::size_t nul = list.kept.find('\0'); nul != std::string_view::npos) {
    list.nul_at = nul;
    return list;
  }
  std::string_view rest = list.kept;
  while (!rest.empty()) {
    const std::size_t lf = rest.find('\n');
    ListLine line;
    line.text = rest.substr(0, lf);
    if (lf == std::string_view::npos) {
      rest = {};
    } else {
      if (!line.text.empty() && line.text.back() == '\r') line.text.remove_suffix(1);
      // For "word\r\n" the newline is at 5 and the text is cut to 4, so the end is the two bytes
      // from 4 on.
      line.end = rest.substr(line.text.size(), lf + 1 - line.text.size());
      rest.remove_prefix(lf + 1);
    }
    line.word = ReadListLine(line.text);
    list.lines.push_back(std::move(line));
  }
  return list;
}

std::string ListLineOf(std::string_view word, bool wrong) {
  if (word.empty() || word.front() == '#' || static_cast<unsigned char>(word.back()) <= ' ') return {};
  // "a\" marked wrong would be written "a\/!", which reads back as the correct word "a/!".
  if (wrong && word.back() == '\\') return {};
  if (std::any_of(word.begin(), word.end(), IsControl)) return {};
  std::string line;
  for (const char c : word) {
    if (c == '/') line += '\\';
    line += c;
  }
  if (wrong) line += "/!";
  return line;
}

std::string RewrittenList(const ListLines& now, const std::vector<ListChange>& changes,
                          std::string (*fold)(std::string_view word)) {
  // The last change of each word, in the order the words were first changed.
  std::unordered_map<std::string, std::size_t> last;
  std::vector<std::string> order;
  for (std::size_t i = 0; i < changes.size(); ++i) {
    // Skipped before it is recorded, so a change no line can hold does not displace an earlier one
    // of the same word.
    if (changes[i].folded.empty() || ListLineOf(changes[i].word, changes[i].wrong).empty()) continue;
    // For a, b, then a marked wrong, a points to the third change but keeps its place before b.
    const auto [at, fresh] = last.insert_or_assign(changes[i].folded, i);
    if (fresh) order.push_back(changes[i].folded);
    (void)at;
  }
  // Per changed word: whether some line that stays holds it as asked.
  std::unordered_map<std::string, bool> held;
  std::string out;
  out.reserve(now.kept.size() + changes.size() * 16);
  std::string_view line_end = "\n";
  for (const ListLine& line : now.lines) {
    bool comment = false;
    if (!line.word.word.empty()) {
      const std::string folded = fold(line.word.word);
      if (const auto it = last.find(folded); !folded.empty() && it != last.end()) {
        const bool asked = changes[it->second].wrong;
        if (line.word.wrong == asked) {
          held[folded] = true;
        } else {
          comment = true;
        }
      }
    }
    if (comment) out += '#';
    out.append(line.text).append(line.end);
    if (!line.end.empty()) line_end = line.end;
  }
  // A last line without an end gets one only when a word follows it: "alpha" plus beta becomes
  // "alpha\nbeta\n".
  bool open_line = !now.lines.empty() && now.lines.back().end.empty();
  for (const std::string& folded : order) {
    if (held[folded]) continue;
    const ListChange& c = changes[last[folded]];
    const std::string line = ListLineOf(c.word, c.wrong);
    if (line.empty()) continue;
    if (open_line) out.append(line_end);
    open_line = false;
    out.append(line).append(line_end);
  }
  return out;
}

}  // namespace dictionary_tool

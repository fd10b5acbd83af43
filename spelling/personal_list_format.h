// The lines of a personal word list, as Vim's word lists write them: UTF-8,
// one word a line; a line that begins with "#" holds no word; "word/!" marks
// the word as wrong; other flags after a "/" are passed over; "\/" is a
// slash inside the word. Blanks and control bytes at a line's end count for
// nothing (as Vim reads them), nor do those before a "/"; a word that holds
// a control byte is none.
// A rewrite keeps every line it does not change itself byte for byte.
#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dictionary_tool {

struct ListWord {
  std::string word;  // empty: the line holds none
  bool wrong = false;
};

// The word of one line (its end taken off).
ListWord ReadListLine(std::string_view text);

struct ListLine {
  std::string_view text;  // the line without its end
  std::string_view end;   // "\n", "\r\n", or "" for a last line without one
  ListWord word;
};

struct ListLines {
  std::string_view kept;  // the bytes without the NUL bytes at their end
  std::vector<ListLine> lines;
  // NUL bytes at the very end: what a write cut short by a crash leaves.
  std::size_t dropped_nuls = 0;
  // A NUL byte before other bytes: no word list.
  std::optional<std::size_t> nul_at;
};

// The lines of a list's bytes (views into them).
ListLines SplitListLines(std::string_view bytes);

// The line that holds the word ("/" written "\/"), with "/!" when it is
// marked wrong; empty when no line can (no word, a "#" first, a control
// byte, a blank at the end, or a wrong word ending in "\").
std::string ListLineOf(std::string_view word, bool wrong);

// A word taken into the list as correct, or marked wrong; folded: the form
// it is matched by (two words of one form are one word).
struct ListChange {
  std::string word;
  bool wrong = false;
  std::string folded;
};

// The list's bytes after the changes, the last change of a word counting:
// every line kept byte for byte, save those that hold a changed word the
// other way round (correct where it is now wrong, or wrong where it is now
// correct), which become comments ("#" put before them); then each changed
// word that no line holds as asked appended on a line of its own, ended as
// the last line is. A change no line can hold (see ListLineOf) counts for
// nothing. fold: the form of a line's word (empty: it matches none).
std::string RewrittenList(const ListLines& now, const std::vector<ListChange>& changes,
                          std::string (*fold)(std::string_view word));

}  // namespace dictionary_tool

// Any bytes as a personal list: the lines give back the bytes they came
// from, every word read is one a line can hold and reads back alike (but
// for a wrong word ending in a backslash, which no line written holds), and a
// rewrite that changes some of the words keeps every other line byte for
// byte and ends with each changed word held as asked.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "spelling/personal_list_format.h"

namespace {

using dictionary_tool::ListChange;
using dictionary_tool::ListLine;
using dictionary_tool::ListLines;

std::string Fold(std::string_view word) {
  std::string s(word);
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

void Check(bool ok) {
  if (!ok) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const ListLines list = dictionary_tool::SplitListLines(bytes);
  Check(list.kept.size() + list.dropped_nuls == bytes.size());
  if (list.nul_at) {
    Check(list.kept[*list.nul_at] == '\0');
    return 0;
  }
  std::string joined;
  std::vector<ListChange> changes;
  for (const ListLine& line : list.lines) {
    joined.append(line.text).append(line.end);
    if (line.word.word.empty()) continue;
    const std::string written = dictionary_tool::ListLineOf(line.word.word, line.word.wrong);
    if (written.empty()) {
      // ("x\ /!" reads as a wrong "x\", which no line of ours writes.)
      Check(line.word.wrong && line.word.word.back() == '\\');
    } else {
      const dictionary_tool::ListWord back = dictionary_tool::ReadListLine(written);
      Check(back.word == line.word.word && back.wrong == line.word.wrong);
    }
    // Every third word turned the other way round.
    if (changes.size() < 8 && line.text.size() % 3 == 0 && !dictionary_tool::ListLineOf(line.word.word, !line.word.wrong).empty())
      changes.push_back({line.word.word, !line.word.wrong, Fold(line.word.word)});
  }
  Check(joined == list.kept);
  changes.push_back({"zzfuzz", false, "zzfuzz"});
  const std::string out = dictionary_tool::RewrittenList(list, changes, Fold);
  const ListLines after = dictionary_tool::SplitListLines(out);
  Check(!after.nul_at && after.lines.size() >= list.lines.size());
  // Each old line with its end as it was, or with "#" before it; a last
  // line without an end gets one (a CR it ended with becomes a CR LF).
  std::size_t at = 0;
  for (const ListLine& line : list.lines) {
    // (A line that holds a word never begins with "#".)
    if (!line.word.word.empty() && out.compare(at, 1, "#") == 0) ++at;
    const std::string was = std::string(line.text) + std::string(line.end);
    Check(out.compare(at, was.size(), was) == 0);
    at += was.size();
  }
  Check(after.lines.size() >= list.lines.size());
  // The last change of each word is what the list now says of it.
  for (std::size_t i = 0; i < changes.size(); ++i) {
    bool later = false;
    for (std::size_t j = i + 1; j < changes.size(); ++j) later = later || changes[j].folded == changes[i].folded;
    if (later) continue;
    bool held = false, opposite = false;
    for (const ListLine& line : after.lines) {
      if (line.word.word.empty() || Fold(line.word.word) != changes[i].folded) continue;
      (line.word.wrong == changes[i].wrong ? held : opposite) = true;
    }
    Check(held && !opposite);
  }
  return 0;
}

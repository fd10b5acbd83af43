// qvdict check: the words of texts that the dictionary lacks, like
// `aspell list`; with --count each once, most frequent first; with
// --suggest each followed by its corrections.
#include <algorithm>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "dictionary_tool/code_page_text.h"
#include "dictionary_tool/commands.h"
#include "dictionary_tool/dictionary_load.h"
#include "dictionary_tool/folded_word.h"
#include "dictionary_tool/suggestion_line.h"
#include "dictionary_tool/text_words.h"
#include "dictionary_tool/tool_io.h"

namespace dictionary_tool {

int CheckTexts(const std::string& dict, const std::vector<std::string>& files, bool count, EncodingChoice from,
               const SuggestionOutput& suggest) {
  // Suggestions need every word; a plain check only the chains it meets.
  std::optional<SuggestionIndex> index;
  std::optional<LoadedDictionary> dictionary;
  if (suggest.wanted) {
    index.emplace(LoadSuggestionIndex(dict));
  } else {
    dictionary.emplace(dict);
  }
  // The word as it is printed: as written, or with its suggestions.
  // A misspelling met again is not weighed again.
  std::unordered_map<std::string, std::string> lines;
  const auto shown = [&](std::string_view as_written, std::string_view word) {
    if (!suggest.wanted) return std::string(as_written);
    auto [it, fresh] = lines.try_emplace(std::string(word));
    if (fresh) {
      bool correct = false;
      it->second = SuggestionLine(*index, word, suggest.count, suggest.code_page_865, correct);
      it->second.pop_back();
    }
    return it->second;
  };
  // A text repeats its words: each is looked up once.
  std::unordered_map<std::string, bool> known;
  // Counts by the word as written; `order` keeps first appearances, which
  // the stable sort keeps among equal counts.
  std::unordered_map<std::string, std::uint64_t> missing;
  std::vector<const std::string*> order;
  std::string out;
  bool any = false;
  const std::vector<std::string> names = files.empty() ? std::vector<std::string>{"-"} : files;
  std::string text;
  for (const std::string& name : names) {
    if (const int code = ReadWholeFile(name, text); code != 0) FailOnFile(name == "-" ? "standard input" : name, code);
    dictionary_change::Encoding encoding = from ? *from : dictionary_change::Encoding::kUtf8;
    if (!from) {
      const dictionary_change::EncodingJudgement judged = dictionary_change::JudgeEncoding(text, false);
      encoding = judged.encoding;
      if (const std::string note = EncodingNote(name == "-" ? "standard input" : name, judged); !note.empty())
        Note(note);
    }
    ForEachTextWord(text, encoding, [&](std::string_view as_written, std::string_view word) {
      const std::string folded = FoldedWord(word);
      auto [it, fresh] = known.try_emplace(folded, false);
      if (fresh) it->second = index ? index->Holds(folded) : dictionary->Holds(folded);
      if (it->second) return;
      any = true;
      if (!count) {
        out += shown(as_written, word);
        out += '\n';
        if (out.size() >= std::size_t{1} << 16) {
          Out(out);
          out.clear();
        }
        return;
      }
      auto [m, added] = missing.try_emplace(shown(as_written, word));
      if (added) order.push_back(&m->first);
      ++m->second;
    });
  }
  if (count) {
    std::stable_sort(order.begin(), order.end(), [&](const std::string* a, const std::string* b) {
      return missing[*a] > missing[*b];
    });
    for (const std::string* w : order) out += std::to_string(missing[*w]) + " " + *w + "\n";
  }
  Out(out);
  FinishOutput();
  return any ? 1 : 0;
}

}  // namespace dictionary_tool

// qvdict check: the words of texts that the dictionary lacks, like
// `aspell list`; with --count each once, most frequent first.
#include <algorithm>
#include <string>
#include <unordered_map>
#include <vector>

#include "dictionary_tool/code_page_text.h"
#include "dictionary_tool/commands.h"
#include "dictionary_tool/dictionary_load.h"
#include "dictionary_tool/folded_word.h"
#include "dictionary_tool/text_words.h"
#include "dictionary_tool/tool_io.h"

namespace dictionary_tool {

int CheckTexts(const std::string& dict, const std::vector<std::string>& files, bool count, EncodingChoice from) {
  const LoadedDictionary dictionary(dict);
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
      if (fresh) it->second = dictionary.Holds(folded);
      if (it->second) return;
      any = true;
      if (!count) {
        out.append(as_written);
        out += '\n';
        if (out.size() >= std::size_t{1} << 16) {
          Out(out);
          out.clear();
        }
        return;
      }
      auto [m, added] = missing.try_emplace(std::string(as_written));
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

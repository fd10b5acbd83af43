// qvdict suggest: corrections for each word, from the command line or one a
// line on standard input.
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "spelling/code_page_text.h"
#include "qvdict/cached_index.h"
#include "qvdict/commands.h"
#include "qvdict/suggestion_line.h"
#include "spelling/text_words.h"
#include "qvdict/tool_io.h"

namespace dictionary_tool {

int SuggestCorrections(const std::string& dict, const std::vector<std::string>& words, std::size_t count,
                       bool code_page_865, EncodingChoice from) {
  const SuggestionIndex index = LoadCachedSuggestionIndex(dict);
  bool all = true;
  std::string out;
  // A text repeats its words: each is weighed once.
  std::unordered_map<std::string, std::pair<std::string, bool>> answered;
  const auto answer = [&](std::string_view, std::string_view word) {
    auto [it, fresh] = answered.try_emplace(std::string(word));
    if (fresh) it->second.first = SuggestionLine(index, word, count, code_page_865, it->second.second);
    out += it->second.first;
    all = all && it->second.second;
    if (out.size() >= std::size_t{1} << 16) {
      Out(out);
      out.clear();
    }
  };
  if (words.empty()) {
    std::string text;
    if (const int code = ReadWholeFile("-", text); code != 0) FailOnFile("standard input", code);
    dictionary_change::Encoding encoding = from ? *from : dictionary_change::Encoding::kUtf8;
    if (!from) {
      const dictionary_change::EncodingJudgement judged = dictionary_change::JudgeEncoding(text, false);
      encoding = judged.encoding;
      if (const std::string note = EncodingNote("standard input", judged); !note.empty()) Note(note);
    }
    ForEachTextWord(text, encoding, answer);
  } else {
    for (const std::string& given : words)
      ForEachTextWord(given, from ? *from : dictionary_change::DetectEncoding(given, false), answer);
  }
  Out(out);
  FinishOutput();
  return all ? 0 : 1;
}

}  // namespace dictionary_tool

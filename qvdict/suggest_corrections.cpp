// qvdict suggest: corrections for each word, from the command line or one a
// line on standard input.
#include <algorithm>
#include <cctype>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "spelling/code_page_text.h"
#include "qvdict/cached_index.h"
#include "qvdict/commands.h"
#include "spelling/dictionary_search.h"
#include "qvdict/suggestion_line.h"
#include "spelling/language_tags.h"
#include "spelling/text_words.h"
#include "spelling/word_judgement.h"
#include "qvdict/tool_io.h"

namespace dictionary_tool {

int SuggestCorrections(const std::string& named, const std::vector<std::string>& words, std::size_t count,
                       bool code_page_865, EncodingChoice from, const std::string& language, WorkerThreads& workers) {
  std::string dict;
  if (const int code = LocateDictionary(named, dict); code != 0) FailOnFile(dict, code);
  SuggestionIndex index = LoadCachedSuggestionIndex(dict, workers);
  index.SetLanguage(
      ToldLanguage(language, dict, [&]() -> const suggest::Language& { return index.Language(); }));
  bool all = true;
  std::string out;
  // A text repeats its words: each is weighed once.
  std::unordered_map<std::string, std::pair<std::string, bool>> answered;
  const auto passes = [&](std::string_view word) { return index.Passes(word); };
  // A hyphenated word not held whole is corrected part by part, as check
  // judges it.
  const auto answer_part = [&](std::string_view, std::string_view word, bool) {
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
    ForEachJudgedWord(text, encoding, passes, answer_part);
  } else {
    for (const std::string& given : words) {
      const dictionary_change::Encoding encoding = from ? *from : dictionary_change::DetectEncoding(given, false);
      bool any = false;
      ForEachJudgedWord(given, encoding, passes, [&](std::string_view as_written, std::string_view word, bool passed) {
        any = true;
        answer_part(as_written, word, passed);
      });
      // A token check passes over (uint32, a run too long for a word) is
      // still answered when asked for by name.
      if (any) continue;
      const std::optional<std::string> word = ArgumentWord(given, from);
      if (word && std::any_of(word->begin(), word->end(), [](char c) {
            return std::isalnum(static_cast<unsigned char>(c)) != 0 || static_cast<unsigned char>(c) >= 0x80;
          }))
        answer_part(given, *word, false);
    }
  }
  Out(out);
  FinishOutput();
  return all ? 0 : 1;
}

}  // namespace dictionary_tool

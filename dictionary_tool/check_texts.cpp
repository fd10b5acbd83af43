// qvdict check: the words of texts that the dictionary lacks, like
// `aspell list`; with --count each once, most frequent first.
#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "dictionary_change/word_normalisation.h"
#include "dictionary_tool/code_page_text.h"
#include "dictionary_tool/commands.h"
#include "dictionary_tool/dictionary_load.h"
#include "dictionary_tool/plain_paths.h"
#include "dictionary_tool/text_blocks.h"
#include "dictionary_tool/text_words.h"
#include "dictionary_tool/tool_io.h"

namespace dictionary_tool {
namespace {

// The answers for the words met lately: a text repeats its words, and a
// table of fixed size keeps memory the same for any number of distinct ones
// (a word pushed out is only looked up again).
class RecentAnswers {
 public:
  explicit RecentAnswers(const LoadedDictionary& dictionary) : dictionary_(dictionary), slots_(kSlots) {}

  bool Holds(std::string_view word) {
    char folded[dictionary_change::kLineCharacters + dictionary_change::kNormaliseSlack];
    bool ascii = false;
    const std::size_t n =
        dictionary_change::StripAndLowerInto(word.substr(0, dictionary_change::kLineCharacters), folded, ascii);
    const std::string_view key(folded, n);
    Slot& slot = slots_[std::hash<std::string_view>{}(key) & (kSlots - 1)];
    if (slot.length != n + 1 || std::memcmp(slot.bytes, folded, n) != 0) {
      slot.length = static_cast<std::uint8_t>(n + 1);
      std::memcpy(slot.bytes, folded, n);
      slot.holds = dictionary_.Holds(key);
    }
    return slot.holds;
  }

 private:
  static constexpr std::size_t kSlots = std::size_t{1} << 15;
  struct Slot {
    std::uint8_t length = 0;  // the word's length + 1; 0: empty
    bool holds = false;
    char bytes[dictionary_change::kLineCharacters];
  };
  const LoadedDictionary& dictionary_;
  std::vector<Slot> slots_;
};

}  // namespace

int CheckTexts(const std::string& dict, const std::vector<std::string>& files, bool count, EncodingChoice from) {
  const LoadedDictionary dictionary(dict);
  RecentAnswers known(dictionary);
  // Counts by the word as written; `order` keeps first appearances, which
  // the stable sort keeps among equal counts.
  std::unordered_map<std::string, std::uint64_t> missing;
  std::vector<const std::string*> order;
  std::string out;
  bool any = false;
  const std::vector<std::string> names = files.empty() ? std::vector<std::string>{"-"} : files;
  const auto visit = [&](std::string_view as_written, std::string_view word) {
    if (known.Holds(word)) return;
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
  };
  std::string text;
  for (const std::string& name : names) {
    const std::string shown = name == "-" ? "standard input" : name;
    if (PlainPaths()) {
      // The whole text at once, every character decoded.
      if (const int code = ReadWholeFile(name, text); code != 0) FailOnFile(shown, code);
      dictionary_change::Encoding encoding = from ? *from : dictionary_change::Encoding::kUtf8;
      if (!from) {
        const dictionary_change::EncodingJudgement judged = dictionary_change::JudgeEncoding(text, false);
        encoding = judged.encoding;
        if (const std::string note = EncodingNote(shown, judged); !note.empty()) Note(note);
      }
      ForEachTextWordByDecoding(text, encoding, visit);
      continue;
    }
    // Block by block; a word cut by a block's end waits for the next block.
    TextBlocks blocks;
    if (const int code = blocks.Open(name, from); code != 0) FailOnFile(shown, code);
    text.clear();
    for (;;) {
      const std::size_t before = text.size();
      if (const int code = blocks.Append(text); code != 0) FailOnFile(shown, code);
      if (const auto judged = blocks.TakeJudgement())
        if (const std::string note = EncodingNote(shown, *judged); !note.empty()) Note(note);
      const bool end = text.size() == before;
      const std::size_t cut = end ? text.size() : WordSafeCut(text);
      ForEachTextWord(std::string_view(text).substr(0, cut), blocks.Encoding(), visit);
      text.erase(0, cut);
      if (end) break;
    }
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

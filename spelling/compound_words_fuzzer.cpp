// Any bytes as a text judged against a small dictionary in each language
// that joins words: every split found is the word itself, in stored parts of
// at least the shortest length and no more than the language allows, and
// every judged word of the text stands in it where it is said to.
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>

#include "spelling/compound_words.h"
#include "spelling/folded_word.h"
#include "spelling/word_judgement.h"

namespace {

// Short words that join into many others, and the linking letters' own.
const std::set<std::string, std::less<>> kWords{"data", "base", "navn", "arkiv", "kode", "side", "post", "e-post",
                                                "haus", "tür", "kind", "garten", "sonne", "seite", "ene",
                                                "sses", "aaaa", "aaaaa", "\x9B\x9B\x9B\x9B"};

bool Held(std::string_view w) { return kWords.find(w) != kWords.end(); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const dictionary_tool::HoldsFolded holds = [](std::string_view w) { return Held(w); };
  for (const dictionary_tool::suggest::Language* language :
       {&dictionary_tool::suggest::Norwegian(), &dictionary_tool::suggest::German()}) {
    const dictionary_tool::suggest::CompoundRules& rules = language->compounds;
    const dictionary_tool::WordJudge judge(holds, *language);
    dictionary_tool::ForEachJudgedWord(
        text, dictionary_change::Encoding::kCodePage865, [&](std::string_view w) { return judge.Passes(w); },
        [&](std::string_view as_written, std::string_view word, bool) {
          if (as_written.data() < text.data() || as_written.data() + as_written.size() > text.data() + text.size())
            __builtin_trap();
          if (as_written != word) __builtin_trap();  // code page 865 stands as it is
          const std::string folded = dictionary_tool::FoldedWord(word);
          const auto split = dictionary_tool::SplitCompound(folded, rules, holds);
          if (!split) return;
          std::string joined;
          std::size_t parts = 0;
          for (std::size_t i = 0; i < split->parts.size(); ++i) {
            joined += split->parts[i];
            if (split->linking[i]) continue;
            ++parts;
            if (split->parts[i].size() < rules.shortest_part || !Held(split->parts[i])) __builtin_trap();
          }
          if (joined != folded || parts < 2 || parts > rules.most_parts) __builtin_trap();
        });
  }
  return 0;
}

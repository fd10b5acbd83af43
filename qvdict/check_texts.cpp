// qvdict check: the words of texts that the dictionary lacks, like
// `aspell list`; with --count each once, most frequent first; with
// --suggest each followed by its corrections; with --format=gnu each after
// its place, "FILE:LINE:COLUMN: ".
#include <algorithm>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "dictionary/chain_walk.h"
#include "dictionary/main_dict_decoder.h"
#include "qvdict/run_locks.h"
#include "dictionary/word_coding.h"
#include "dictionary_change/word_normalisation.h"
#include "spelling/checked_words.h"
#include "spelling/decoded_forms.h"
#include "spelling/code_page_text.h"
#include "qvdict/cached_index.h"
#include "qvdict/commands.h"
#include "spelling/dictionary_load.h"
#include "spelling/dictionary_search.h"
#include "spelling/dictionary_language.h"
#include "spelling/folded_word.h"
#include "spelling/gnu_place.h"
#include "spelling/language_tags.h"
#include "spelling/plain_paths.h"
#include "qvdict/suggestion_line.h"
#include "spelling/text_blocks.h"
#include "spelling/text_words.h"
#include "spelling/word_judgement.h"
#include "qvdict/tool_io.h"

namespace dictionary_tool {
namespace {

// A text's words looked up in the chains of their bins, each chain decoded
// (strictly) once, when a word first needs it, and kept as its coded forms.
// A chain is decoded up to its first damage only: a search that would read
// no further than the forms before it answers, one that would read the
// damage ends the program, as the search in the file does.
class DecodedChains {
 public:
  explicit DecodedChains(const LoadedDictionary& dictionary) : dictionary_(dictionary) {}

  bool Holds(std::string_view folded) {
    if (folded.empty()) return false;
    std::uint8_t coded[dictionary::kMaxCodedLength];
    int bin = 0;
    const std::size_t length = dictionary::EncodeWordAndBin(folded, coded, bin);
    if (length > dictionary::kMaxStoredCodedLength) return false;
    Chain& chain = chains_[static_cast<std::size_t>(bin)];
    if (!chain.decoded) Decode(bin, chain);
    const std::string_view form(reinterpret_cast<const char*>(coded), length);
    // The first form at or above the word, as the search reads up to it.
    const std::uint32_t count = chain.forms.Count();
    if (const std::uint32_t at = chain.forms.FirstAtOrAbove(0, count, form); at < count)
      return chain.forms.Form(at) == form;
    if (chain.damage) FailDamaged(dictionary_.Name(), *chain.damage);
    return false;
  }

 private:
  struct Chain {
    bool decoded = false;
    DecodedForms forms;  // up to the damage, when there is some
    std::optional<dictionary::DictDamage> damage;
  };
  void Decode(int bin, Chain& chain) {
    chain.decoded = true;
    const auto keep = [&](const dictionary::ChainDecoder& decoder) { chain.forms.Add(decoder.Coded()); };
    chain.damage = dictionary::WalkChains(dictionary_.Directory(), dictionary_.Bytes(), bin, bin + 1, keep);
    chain.forms.ShrinkToFit();
  }

  const LoadedDictionary& dictionary_;
  std::vector<Chain> chains_ = std::vector<Chain>(dictionary::kBinCount);
};

// The answers for the words met lately: a text repeats its words, and a
// table of fixed size keeps memory the same for any number of distinct ones
// (a word pushed out is only looked up again). Two places for each hash, the
// word met last in front, so that two frequent words seldom push each other
// out.
class RecentAnswers {
 public:
  explicit RecentAnswers(std::function<bool(std::string_view)> holds)
      : holds_(std::move(holds)), slots_(2 * kSets) {}

  bool Holds(std::string_view word) {
    // Longer than a stored word (a hyphenated one): its folded form would
    // be cut, and so would match another.
    if (word.size() > dictionary_change::kLineCharacters) return holds_(word);
    char folded[dictionary_change::kLineCharacters + dictionary_change::kNormaliseSlack];
    bool ascii = false;
    const std::size_t n =
        dictionary_change::StripAndLowerInto(word.substr(0, dictionary_change::kLineCharacters), folded, ascii);
    const std::string_view key(folded, n);
    Slot* set = &slots_[2 * (std::hash<std::string_view>{}(key) & (kSets - 1))];
    const auto is = [&](const Slot& slot) { return slot.length == n + 1 && std::memcmp(slot.bytes, folded, n) == 0; };
    if (is(set[0])) return set[0].holds;
    if (is(set[1])) {
      std::swap(set[0], set[1]);
      return set[0].holds;
    }
    set[1] = set[0];
    set[0].length = static_cast<std::uint8_t>(n + 1);
    std::memcpy(set[0].bytes, folded, n);
    set[0].holds = holds_(key);
    return set[0].holds;
  }

 private:
  static constexpr std::size_t kSets = std::size_t{1} << 14;
  struct Slot {
    std::uint8_t length = 0;  // the word's length + 1; 0: empty
    bool holds = false;
    char bytes[dictionary_change::kLineCharacters];
  };
  std::function<bool(std::string_view)> holds_;
  std::vector<Slot> slots_;
};

}  // namespace

int CheckTexts(const std::string& named, const std::vector<std::string>& files, bool count, EncodingChoice from,
               const SuggestionOutput& suggest, const std::string& language, PlaceFormat places,
               WorkerThreads& workers) {
  std::string dict;
  if (const int code = LocateDictionary(named, dict); code != 0) FailOnFile(dict, code);
  // Suggestions need every word; a plain check only the chains it meets.
  std::optional<SuggestionIndex> index;
  std::optional<LoadedDictionary> dictionary;
  if (suggest.wanted) {
    index.emplace(LoadCachedSuggestionIndex(dict, workers));
  } else {
    FailOnError(dictionary.emplace().Load(dict, RunLockNotices()));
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
  std::optional<DecodedChains> chains;
  if (dictionary) chains.emplace(*dictionary);
  const suggest::Language& told = ToldLanguage(language, dict, [&]() -> const suggest::Language& {
    return index ? index->Language() : LanguageOfWords(dictionary->Bytes());
  });
  if (index) index->SetLanguage(told);
  // A language whose words join asks for many words a text lacks: then
  // the words are all decoded at once, on several threads, and held.
  std::optional<CheckedWords> all_words;
  if (!index && told.compounds.most_parts >= 2) {
    all_words.emplace();
    if (const auto damage = all_words->Load(dictionary->Bytes(), workers)) FailDamaged(dict, *damage);
  }
  const WordJudge judge(
      [&](std::string_view folded) {
        if (index) return index->Holds(folded);
        return all_words ? all_words->Holds(folded) : chains->Holds(folded);
      },
      told);
  RecentAnswers known([&](std::string_view folded) { return judge.Passes(folded); });
  // Counts by the word as written; `order` keeps first appearances, which
  // the stable sort keeps among equal counts.
  std::unordered_map<std::string, std::uint64_t> missing;
  std::vector<const std::string*> order;
  std::string out;
  bool any = false;
  const std::vector<std::string> names = files.empty() ? std::vector<std::string>{"-"} : files;
  const auto passes = [&](std::string_view word) { return known.Holds(word); };
  // Each word's place, counted on from the last word's over the text at hand.
  GnuPlace place;
  std::string_view placing;
  dictionary_change::Encoding placing_as = dictionary_change::Encoding::kUtf8;
  std::string_view place_file;
  const auto place_up_to = [&](const char* at) {
    const auto n = static_cast<std::size_t>(at - placing.data());
    place.Pass(placing.substr(0, n), placing_as);
    placing.remove_prefix(n);
  };
  const auto visit = [&](std::string_view as_written, std::string_view word, bool passed) {
    if (passed) return;
    any = true;
    if (!count) {
      if (places == PlaceFormat::kGnu) {
        place_up_to(as_written.data());
        out += place_file;
        out += ':' + std::to_string(place.Line()) + ':' + std::to_string(place.Column()) + ": ";
      }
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
  };
  std::string text;
  for (const std::string& name : names) {
    const std::string name_shown = name == "-" ? "standard input" : name;
    place = GnuPlace();
    place_file = name;
    if (PlainPaths()) {
      // The whole text at once, every character decoded.
      if (const int code = ReadWholeFile(name, text); code != 0) FailOnFile(name_shown, code);
      dictionary_change::Encoding encoding = from ? *from : dictionary_change::Encoding::kUtf8;
      if (!from) {
        const dictionary_change::EncodingJudgement judged = dictionary_change::JudgeEncoding(text, false);
        encoding = judged.encoding;
        if (const std::string note = EncodingNote(name_shown, judged); !note.empty()) Note(note);
      }
      placing = text;
      placing_as = encoding;
      ForEachTextWordByDecoding(text, encoding, [&](std::string_view as_written, std::string_view word) {
        JudgeTextWord(as_written, word, passes, visit);
      });
      continue;
    }
    // Block by block; a word cut by a block's end waits for the next block.
    TextBlocks blocks;
    if (const int code = blocks.Open(name, from); code != 0) FailOnFile(name_shown, code);
    text.clear();
    bool inside_run = false;
    for (;;) {
      const std::size_t before = text.size();
      if (const int code = blocks.Append(text); code != 0) FailOnFile(name_shown, code);
      if (const auto judged = blocks.TakeJudgement())
        if (const std::string note = EncodingNote(name_shown, *judged); !note.empty()) Note(note);
      const bool end = text.size() == before;
      bool run_goes_on = false;
      const std::size_t cut = end ? text.size() : WordSafeCut(text, &run_goes_on);
      if (cut == 0 && !end) continue;
      placing = std::string_view(text).substr(0, cut);
      placing_as = blocks.Encoding();
      ForEachJudgedWord(placing, placing_as, passes, visit, inside_run);
      if (places == PlaceFormat::kGnu) place_up_to(placing.data() + placing.size());
      inside_run = run_goes_on;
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

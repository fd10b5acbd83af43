// qvdict lookup: whether each word is in the dictionary, reading the
// directory and the word's own chain only; with --why, how check judges it.
#include <algorithm>

#include "dictionary/main_dict_decoder.h"
#include "dictionary/word_coding.h"
#include "spelling/code_page_text.h"
#include "qvdict/commands.h"
#include "spelling/dictionary_load.h"
#include "spelling/dictionary_search.h"
#include "spelling/dictionary_language.h"
#include "spelling/folded_word.h"
#include "spelling/language_tags.h"
#include "spelling/word_judgement.h"
#include "qvdict/run_locks.h"
#include "qvdict/tool_io.h"
#include "pc/files.h"

namespace dictionary_tool {
namespace {

// The bytes of the file from `offset` to `end`; a failed read ends the program.
std::string ReadRange(pc::File& file, const std::string& dict, std::uint64_t offset, std::uint64_t end) {
  // `offset` must not lie past `end`: the difference is unsigned and would wrap to a huge size.
  std::string bytes(static_cast<std::size_t>(end - offset), '\0');
  if (const int code = file.Seek(offset); code != 0) FailOnFile(dict, code);
  const std::size_t got = file.Read(bytes.data(), bytes.size());
  if (file.Error() != 0) FailOnFile(dict, file.Error());
  // A file that ends before `end` gives a shorter string, not an error; it is left to the
  // directory's or the chain's decoding to judge.
  bytes.resize(got);
  return bytes;
}

}  // namespace

// Words are answered in the order given, one line each. The result is 0 only when all were found;
// a file error or damage goes to FailOnFile or FailDamaged instead of counting as a missing word.
int LookUpWords(const std::string& dict, const std::vector<std::string>& words, EncodingChoice from) {
  pc::File file;
  if (const int code = file.Open(dict, pc::OpenMode::kRead); code != 0) FailOnFile(dict, code);
  LockForReadingOrEnd(file, dict);
  const std::int64_t size = file.Size();
  if (size < 0) FailOnFile(dict, file.Error());
  const auto file_size = static_cast<std::uint64_t>(size);
  // A file shorter than the directory is read as far as it goes, and Load gets the real size
  // beside it.
  const std::string head = ReadRange(file, dict, 0, std::min<std::uint64_t>(dictionary::kMainDataOffset, file_size));
  dictionary::MainDictDirectory directory;
  if (!directory.Load(head, file_size)) FailDamaged(dict, directory.Damage());
  bool all = true;
  for (const std::string& given : words) {
    bool found = false;
    if (const std::optional<std::string> word = ArgumentWord(given, from)) {
      const std::string folded = FoldedWord(*word);
      std::uint8_t coded[dictionary::kMaxCodedLength];
      int bin = 0;
      // An empty folded word gets length 0 and so is never encoded. Length 0, or a coded form
      // longer than a chain can store, means not found without reading any chain.
      const std::size_t length = folded.empty() ? 0 : dictionary::EncodeWordAndBin(folded, coded, bin);
      if (length > 0 && length <= dictionary::kMaxStoredCodedLength) {
        const dictionary::ChainSpan span = directory.Chain(bin);
        // A start of 0 marks a bin without a chain, so there is nothing to read.
        if (span.start != 0) {
          dictionary::DictDamage damage;
          const dictionary::Presence p =
              dictionary::FindInChain(span, ReadRange(file, dict, span.start, span.limit),
                                      std::string_view(reinterpret_cast<const char*>(coded), length), &damage);
          if (p == dictionary::Presence::kDamaged) FailDamaged(dict, damage);
          found = p == dictionary::Presence::kFound;
        }
      }
    }
    all = all && found;
    Out(given + (found ? ": found\n" : ": not found\n"));
  }
  FinishOutput();
  return all ? 0 : 1;
}

int ExplainWords(const std::string& named, const std::vector<std::string>& words, EncodingChoice from,
                 const std::string& language) {
  std::string dict;
  if (const int code = LocateDictionary(named, dict); code != 0) FailOnFile(dict, code);
  // A compound may ask for many chains: the file read whole.
  pc::File file;
  if (const int code = file.Open(dict, pc::OpenMode::kRead); code != 0) FailOnFile(dict, code);
  LockForReadingOrEnd(file, dict);
  LoadedDictionary loaded;
  FailOnError(loaded.Load(file, dict));
  // Passed as a function, so that the dictionary's words need be examined only if ToldLanguage
  // calls it.
  const suggest::Language& told =
      ToldLanguage(language, dict, [&]() -> const suggest::Language& { return LanguageOfWords(loaded.Bytes()); });
  const WordJudge judge(
      [&](std::string_view folded) {
        // Damage met while looking a word up is reported as an error, so that it does not pass for
        // a word that is absent.
        std::optional<dictionary::EngineError> damage;
        const bool held = loaded.Holds(folded, damage);
        FailOnError(damage);
        return held;
      },
      told);
  bool all = true;
  for (const std::string& given : words) {
    bool passes = false;
    // This answer stands when ArgumentWord gives no word; `passes` is then still false, so the
    // exit code becomes 1.
    std::string why = "not found: a character code page 865 lacks";
    if (const std::optional<std::string> word = ArgumentWord(given, from)) why = Utf8Of(WhyJudged(judge, *word, passes));
    all = all && passes;
    Out(given + ": " + why + "\n");
  }
  FinishOutput();
  return all ? 0 : 1;
}

}  // namespace dictionary_tool

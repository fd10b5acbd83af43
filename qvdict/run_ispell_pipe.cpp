// qvdict pipe and the ispell command line: the dictionary checked whole
// before the banner (a damaged one ends the run there, exit code 2), then
// line after line answered as soon as it arrives. Standard error stays
// silent from the banner on: editors read it together with the answers.
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <future>
#include <memory>

#include "dictionary/main_dict_decoder.h"
#include "ispell_pipe/aspell_command_line.h"
#include "ispell_pipe/ispell_command_line.h"
#include "ispell_pipe/ispell_session.h"
#include "ispell_pipe/pipe_input.h"
#include "pc/files.h"
#include "qvdict/cached_index.h"
#include "qvdict/commands.h"
#include "qvdict/run_locks.h"
#include "qvdict/tool_io.h"
#include "spelling/checked_words.h"
#include "spelling/dictionary_index.h"
#include "spelling/dictionary_language.h"
#include "spelling/dictionary_load.h"
#include "spelling/dictionary_search.h"
#include "spelling/language_tags.h"
#include "spelling/personal_list.h"
#include "spelling/suggestions.h"

namespace dictionary_tool {
namespace {

std::string Environment(const char* name) {
  const char* value = std::getenv(name);
  return value == nullptr ? std::string() : std::string(value);
}

// The suggestion index of a large dictionary takes a while to build (or,
// cached, to check): it is made beside the pipe, which answers correct
// words at once and waits for the index only at the first misspelt one.
// Null when there is none (the bytes found damaged after all). An index
// built is stored in the cache after it is handed over, so that the first
// answer does not wait for the writing.
using IndexOnTheWay = std::shared_future<std::shared_ptr<const SuggestionIndex>>;

struct IndexAside {
  IndexOnTheWay index;
  std::shared_future<void> stored;  // the work's end, the storing included
};

IndexAside BuildIndexAside(const std::string& bytes, const suggest::DictionaryKey& key, IndexCache cache,
                           const suggest::Language& language, WorkerThreads& workers) {
  auto promise = std::make_shared<std::promise<std::shared_ptr<const SuggestionIndex>>>();
  IndexAside aside;
  aside.index = promise->get_future().share();
  aside.stored = std::async(std::launch::async, [&bytes, &language, &workers, key, cache = std::move(cache), promise] {
    DictionaryIndex got;
    std::shared_ptr<const SuggestionIndex> index;
    try {
      got = IndexOfDictionary(bytes, key, cache, workers, false);
      if (got.index) {
        auto made = std::make_shared<SuggestionIndex>(std::move(*got.index));
        made->SetLanguage(language);
        index = std::move(made);
      }
    } catch (...) {
      // Memory run out: the first suggestion that waits for the index gets it.
      promise->set_exception(std::current_exception());
      return;
    }
    promise->set_value(index);
    // A cache that cannot be written only means building again next time.
    if (index && !got.from_cache) (void)cache.Store(index->Data(), key, IndexShare(workers, key.size / 4));
  }).share();
  return aside;
}

void FailOnList(const ListError& e) { Fail(e.Message()); }

}  // namespace

int RunIspellPipe(const std::string& named, const std::string& personal, EncodingChoice encoding, bool list_only,
                  const std::string& language, WorkerThreads& workers, OffsetUnit offsets) {
  std::string dict;
  if (const int code = LocateDictionary(named, dict); code != 0) FailOnFile(dict, code);
  LoadedDictionary loaded;
  FailOnError(loaded.Load(dict, RunLockNotices()));
  // Damage anywhere ends the run here, before the banner; bytes found
  // sound before (the cache says so by their hash) are not checked again.
  const suggest::DictionaryKey key = KeyOfDictionary(loaded.Bytes());
  const IndexCache cache = CacheOfTheUser();
  const bool found_sound = cache.FoundSound(key);
  CheckedWords words;
  if (!found_sound) {
    if (const auto damage = words.Load(loaded.Bytes(), workers)) FailDamaged(dict, *damage);
  }
  const suggest::Language& told =
      ToldLanguage(language, dict, [&]() -> const suggest::Language& { return LanguageOfWords(loaded.Bytes()); });
  const std::string list_path =
      !personal.empty() ? personal : DefaultPersonalList(dict, Environment("XDG_CONFIG_HOME"), Environment("HOME"));
  PersonalList list;
  if (!list_path.empty()) {
    // Silent about what it mends: the editor reads standard error too.
    if (const ListError e = list.Load(list_path); e) FailOnList(e);
  }
  PipeDictionary dictionary;
  IndexAside aside;
  IndexOnTheWay index;
  // Bytes found sound before are looked up in their chains until the index
  // is here, then in its words.
  std::shared_ptr<const SuggestionIndex> ready;
  dictionary.holds = [&](std::string_view folded) {
    if (!found_sound) return words.Holds(folded);
    if (!ready && index.valid() && index.wait_for(std::chrono::seconds(0)) == std::future_status::ready) {
      ready = index.get();
    }
    if (ready) return ready->Data().words.Contains(folded);
    std::optional<dictionary::EngineError> damage;
    const bool held = loaded.Holds(folded, damage);
    FailOnError(damage);
    return held;
  };
  dictionary.language = &told;
  dictionary.suggest = [&index](std::string_view word) {
    const std::shared_ptr<const SuggestionIndex> got = index.get();
    if (!got) return std::vector<std::string>{};
    std::vector<std::string> found = SuggestWords(*got, word);
    for (std::string& s : found) s = SpellLikeTyped(word, s);
    return found;
  };
  IspellSession session(std::move(dictionary), list, encoding, offsets);

  pc::File input;
  if (const int code = input.OpenStandardInput(); code != 0) FailOnFile("standard input", code);
  // A text given to -l comes whole, its lines of any length: they are taken
  // in pieces.
  PipeInput lines(input, kMaxPipeLine, list_only ? PipeInput::Long::kInPieces : PipeInput::Long::kPassOver);
  // From here on the protocol has no answer for a failed read or write: the
  // run ends with exit code 2 and nothing on standard error.
  const auto finish_answers = [] {
    if (OutputFailure() != 0) FailSilently();
  };
  std::string out;
  if (!list_only) {
    Out(IspellBanner() + "\n");
    FinishOutput();
    aside = BuildIndexAside(loaded.Bytes(), key, cache, told, workers);
    index = aside.index;
    // A run that fails from here on must not end the program under the
    // index's walk or its storing, which read what the end tears down.
    SetFailureCleanup([stored = aside.stored] { stored.wait(); });
  }
  for (;;) {
    std::string_view line;
    const PipeInput::Got got = lines.Next(line);
    if (got == PipeInput::Got::kEnd) break;
    if (got == PipeInput::Got::kError) FailSilently();
    if (list_only) {
      session.ListMisspelt(line, out);
      if (out.size() < kMaxPipeLine) continue;
    } else if (got == PipeInput::Got::kOverlong) {
      IspellSession::AnswerOverlong(out);
    } else {
      session.Answer(line, out);
    }
    Out(out);
    out.clear();
    finish_answers();
  }
  Out(out);
  finish_answers();
  // A save the editor asked for that failed gets one more try at the end;
  // only then may the run say so.
  if (session.SaveFailure() != 0 && list.HasUnsaved()) {
    if (const ListError e = list.Save(); e) FailOnList(e);
  }
  // An index still on the way when the editor closes the pipe is of no use:
  // the run ends without waiting for it (the answers are all written).
  if (index.valid() && index.wait_for(std::chrono::seconds(0)) != std::future_status::ready) std::_Exit(0);
  // An index built is in the cache before the run ends.
  if (aside.stored.valid()) aside.stored.wait();
  return 0;
}

int RunIspellCommandLine(const std::vector<std::string>& arguments, WorkerThreads& workers) {
  std::string error;
  const std::optional<IspellOptions> options = ParseIspellCommandLine(arguments, error);
  if (!options) Fail(error + " (see qvdict --help)");
  if (options->mode == IspellOptions::Mode::kVersion) {
    Out(IspellBanner() + "\n");
    FinishOutput();
    return 0;
  }
  const std::string given = !options->dictionary.empty() ? options->dictionary : Environment("QVDICT_DICTIONARY");
  if (given.empty()) Fail("no dictionary: give -d DICT or set QVDICT_DICTIONARY");
  std::string dict;
  if (const int code = FindDictionary(
          given, DictionaryFolders(Environment("QVDICT_PATH"), Environment("XDG_DATA_HOME"), Environment("HOME")), dict);
      code != 0)
    FailOnFile(dict, code);
  if (dict.empty())
    Fail(given + ": no such dictionary (nor " + given +
         ".LEX in $QVDICT_PATH, else $XDG_DATA_HOME/qvdict or ~/.local/share/qvdict)");
  // Editors name a dictionary, not a language: a setting tells it where
  // the dictionary's name does not.
  return RunIspellPipe(dict, options->personal, options->encoding, options->mode == IspellOptions::Mode::kList,
                       Environment("QVDICT_LANG"), workers);
}

int RunAspellCommandLine(const std::vector<std::string>& arguments, WorkerThreads& workers) {
  std::string error;
  const std::optional<IspellOptions> options = ParseAspellCommandLine(arguments, error);
  if (!options) Fail(error);
  if (options->mode == IspellOptions::Mode::kVersion || options->mode == IspellOptions::Mode::kHelp) {
    Out(options->mode == IspellOptions::Mode::kHelp ? AspellUsage() : IspellBanner() + "\n");
    FinishOutput();
    return 0;
  }
  const std::string folders =
      DictionaryFolders(Environment("QVDICT_PATH"), Environment("XDG_DATA_HOME"), Environment("HOME"));
  const auto find_language = [&](const std::string& language) {
    std::string dict;
    if (const int code = FindDictionaryOfLanguage(language, folders, dict); code != 0) FailOnFile(dict, code);
    return dict;
  };
  const auto in_folders = folders.empty() ? std::string(" (no dictionary folder: set HOME or QVDICT_PATH)")
                                          : " in " + folders;
  std::string dict, language = options->language;
  if (!options->dictionary.empty()) {
    if (const int code = LocateDictionary(options->dictionary, dict); code != 0) FailOnFile(dict, code);
  } else if (!language.empty()) {
    dict = find_language(language);
    if (dict.empty()) Fail(language + ": no dictionary of this language" + in_folders);
  } else if (const std::string set = Environment("QVDICT_DICTIONARY"); !set.empty()) {
    if (const int code = LocateDictionary(set, dict); code != 0) FailOnFile(dict, code);
  } else {
    // As aspell does, the language of the locale.
    std::string locale;
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
      locale = Environment(name);
      if (!locale.empty()) break;
    }
    language = LanguageOfLocale(locale);
    if (!language.empty()) dict = find_language(language);
    if (dict.empty())
      Fail("no dictionary: give -l LANG or -d DICT, or set QVDICT_DICTIONARY" +
           (language.empty() ? std::string() : " (none of the locale's language " + language + in_folders + ")"));
  }
  // A language the table lacks named only the file; the dictionary's name
  // or words then tell its rules, as they do for ispell's command line.
  if (LanguageOfTag(language) == nullptr) language = Environment("QVDICT_LANG");
  return RunIspellPipe(dict, options->personal, options->encoding, options->mode == IspellOptions::Mode::kList,
                       language, workers, options->offsets);
}

}  // namespace dictionary_tool

// A main dictionary made ready to judge and correct words, for the front
// ends that live inside an editor for hours: whatever goes wrong comes back
// as an error text, never as the end of the process. The whole file is
// checked before any word is answered; the suggestion index is built beside
// the first answers, on a thread of its own, and waited for only by the
// first suggestion.
#pragma once
#include <cstddef>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dictionary/engine_error.h"
#include "spelling/checked_words.h"
#include "spelling/suggest/language.h"
#include "spelling/suggestions.h"
#include "spelling/worker_threads.h"

namespace dictionary_tool {

class Speller {
 public:
  // The dictionary under `path` read and checked whole; nothing when it
  // cannot be (`error` then says why: kRead, kNotADictionary, kDamaged or
  // kUnknownLanguage; ErrorText words it as qvdict's commands do).
  // The check and the index's build share `workers`, which must outlive
  // the speller (workers of one thread: a guest in another program starts
  // none but the index's own).
  // `language` a name or tag of the table (empty: the file's name tells it
  // where it can, else the letters of its words).
  // `cache_folder` the suggestion indexes' cache (IndexCacheFolder; empty:
  // none): a dictionary whose bytes were found sound before is not decoded
  // again, and its index is mapped from there.
  static std::unique_ptr<Speller> Load(const std::string& path, std::optional<dictionary::EngineError>& error,
                                       WorkerThreads& workers, const std::string& language = "",
                                       const std::string& cache_folder = "");
  ~Speller();
  Speller(const Speller&) = delete;
  Speller& operator=(const Speller&) = delete;

  const std::string& Path() const { return path_; }
  // Whether the dictionary holds the word, folded as check folds it.
  bool HoldsFolded(std::string_view folded) const;
  // The rules its words are joined by (compounds) and suggested by.
  const suggest::Language& Language() const { return *language_; }
  // Corrections of a word (code page 865, as typed), best first, in the
  // case pattern of the typed word.
  std::vector<std::string> Suggest(std::string_view word, std::size_t count) const;

 private:
  Speller() = default;
  std::string path_;
  std::string bytes_;
  CheckedWords words_;  // unless found sound before: then the index's words
  bool found_sound_ = false;
  const suggest::Language* language_ = nullptr;
  std::shared_future<std::shared_ptr<const SuggestionIndex>> index_;
};

}  // namespace dictionary_tool

/*
 * Loads a main dictionary and answers from it. Load reads the file and asks the cache, by a key
 * made from the bytes, whether they were found sound before; if not, it decodes them into words_.
 * Then it settles the language and starts the index on another thread. HoldsFolded uses words_ or
 * the index, depending on that cache answer, while Suggest uses the index.
 */
#include "spelling/speller.h"

#include "pc/files.h"
#include "spelling/dictionary_index.h"
#include "spelling/dictionary_language.h"
#include "spelling/index_cache.h"
#include "spelling/language_tags.h"
#include "spelling/whole_file.h"

namespace dictionary_tool {

std::unique_ptr<Speller> Speller::Load(const std::string& path, std::optional<dictionary::EngineError>& error,
                                       WorkerThreads& workers, const std::string& language,
                                       const std::string& cache_folder) {
  std::unique_ptr<Speller> s(new Speller);
  s->path_ = path;
  pc::File file;
  int code = file.Open(path, pc::OpenMode::kRead);
  if (code == 0) code = ReadFileOfItsSize(file, s->bytes_);
  if (code == 0) code = file.Close();
  if (code != 0) {
    error = dictionary::EngineError::Read(path, code);
    return nullptr;
  }
  const suggest::DictionaryKey key = KeyOfDictionary(s->bytes_);
  const IndexCache cache(cache_folder);
  s->found_sound_ = cache.FoundSound(key);
  if (s->found_sound_) {
    // Checked whole before; the words are looked up in the index.
  } else if (const auto damage = s->words_.Load(s->bytes_, workers)) {
    error = dictionary::EngineError::Damage(path, *damage);
    return nullptr;
  }
  const Speller& loaded = *s;
  s->language_ = LanguageOfDictionary(
      language, path, [&loaded]() -> const suggest::Language& { return LanguageOfWords(loaded.bytes_); }, error);
  if (s->language_ == nullptr) return nullptr;
  // The build gets pointers into the heap object, which stays put when the unique_ptr moves; key
  // and cache are locals and so are copied.
  const std::string* bytes = &s->bytes_;
  const suggest::Language* told = s->language_;
  s->index_ = std::async(std::launch::async, [bytes, told, key, cache, &workers]() -> std::shared_ptr<const SuggestionIndex> {
                DictionaryIndex got = IndexOfDictionary(*bytes, key, cache, workers);
                // The bytes were checked whole: no damage is met here.
                if (!got.index) return nullptr;
                auto index = std::make_shared<SuggestionIndex>(std::move(*got.index));
                index->SetLanguage(*told);
                return index;
              }).share();
  return s;
}

// Load can give up before index_ is set, and waiting on a future without a state is undefined,
// hence the check.
Speller::~Speller() {
  // The index's build reads the bytes this object holds.
  if (index_.valid()) index_.wait();
}

bool Speller::HoldsFolded(std::string_view folded) const {
  // For bytes found sound, words_ was never filled, so the look-up waits for the index; a null
  // index holds no word.
  if (!found_sound_) return words_.Holds(folded);
  const std::shared_ptr<const SuggestionIndex>& index = index_.get();
  return index != nullptr && index->Data().words.Contains(folded);
}

std::vector<std::string> Speller::Suggest(std::string_view word, std::size_t count) const {
  const std::shared_ptr<const SuggestionIndex>& index = index_.get();
  if (index == nullptr) return {};
  std::vector<std::string> found = SuggestWords(*index, word, count);
  for (std::string& s : found) s = SpellLikeTyped(word, s);
  return found;
}

}  // namespace dictionary_tool

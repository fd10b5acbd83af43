#include "spelling/speller.h"

#include "pc/error_reason.h"
#include "pc/files.h"
#include "spelling/dictionary_language.h"
#include "spelling/language_tags.h"
#include "spelling/whole_file.h"

namespace dictionary_tool {

std::unique_ptr<Speller> Speller::Load(const std::string& path, std::string& error, unsigned threads,
                                       const std::string& language) {
  std::unique_ptr<Speller> s(new Speller);
  s->path_ = path;
  pc::File file;
  int code = file.Open(path, pc::OpenMode::kRead);
  if (code == 0) code = ReadFileOfItsSize(file, s->bytes_);
  if (code == 0) code = file.Close();
  if (code != 0) {
    error = path + ": " + pc::ErrorReason(code);
    return nullptr;
  }
  if (const auto damage = s->words_.Load(s->bytes_, threads)) {
    error = damage->not_a_dictionary ? path + ": not a main dictionary"
                                     : path + ": damaged at offset " + std::to_string(damage->offset) + ": " +
                                           damage->what;
    return nullptr;
  }
  if (!language.empty()) {
    s->language_ = LanguageOfTag(language);
    if (s->language_ == nullptr) {
      error = language + ": no language of the table (" + KnownLanguageTags() + ")";
      return nullptr;
    }
  } else {
    s->language_ = LanguageOfFileName(path);
    if (s->language_ == nullptr) s->language_ = &LanguageOfWords(s->bytes_);
  }
  const std::string* bytes = &s->bytes_;
  const suggest::Language* told = s->language_;
  s->index_ = std::async(std::launch::async, [bytes, told]() -> std::shared_ptr<const SuggestionIndex> {
                auto index = std::make_shared<SuggestionIndex>(SuggestionIndexOfCheckedFile(*bytes));
                index->SetLanguage(*told);
                return index;
              }).share();
  return s;
}

Speller::~Speller() {
  // The index's build reads the bytes this object holds.
  if (index_.valid()) index_.wait();
}

std::vector<std::string> Speller::Suggest(std::string_view word, std::size_t count) const {
  std::vector<std::string> found = SuggestWords(*index_.get(), word, count);
  for (std::string& s : found) s = SpellLikeTyped(word, s);
  return found;
}

}  // namespace dictionary_tool

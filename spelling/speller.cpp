#include "spelling/speller.h"

#include "pc/error_reason.h"
#include "pc/files.h"
#include "spelling/whole_file.h"

namespace dictionary_tool {

std::unique_ptr<Speller> Speller::Load(const std::string& path, std::string& error, unsigned threads) {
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
  const std::string* bytes = &s->bytes_;
  s->index_ = std::async(std::launch::async, [bytes] {
                return std::make_shared<const SuggestionIndex>(SuggestionIndexOfCheckedFile(*bytes));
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

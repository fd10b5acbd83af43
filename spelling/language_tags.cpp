/*
 * Turns a name typed by a user, or the name of a dictionary file, into a language by way of a
 * single table. The text is first brought to the table's spelling, then looked up whole, then by
 * the part before its first separator. A dictionary's language is settled in order: the name
 * given, the file name, the guess from letters. Languages are told apart by address, so each
 * function in the table must return the same object at every call.
 */
#include "spelling/language_tags.h"

#include <array>
#include <utility>

namespace dictionary_tool {
namespace {

// Holds a function, not a reference, so that building the table at program start calls none of
// them.
struct Tag {
  std::string_view tag;  // small letters, parts joined by _
  const suggest::Language& (*language)();
};

// The order shows outside: TagsOf and KnownLanguageTags list the entries as they stand here. A key
// with a capital letter or a hyphen would never match, since Normal takes both out of what is
// looked up.
const std::array kTags{
    Tag{"en", suggest::English},        Tag{"en_us", suggest::English},     Tag{"en_gb", suggest::English},
    Tag{"en_ca", suggest::English},     Tag{"en_au", suggest::English},     Tag{"english", suggest::English},
    Tag{"american", suggest::English},  Tag{"british", suggest::English},   Tag{"no", suggest::Norwegian},
    Tag{"nb", suggest::Norwegian},      Tag{"nn", suggest::Norwegian},      Tag{"nb_no", suggest::Norwegian},
    Tag{"nn_no", suggest::Norwegian},   Tag{"no_no", suggest::Norwegian},   Tag{"norsk", suggest::Norwegian},
    Tag{"norwegian", suggest::Norwegian}, Tag{"bokmaal", suggest::Norwegian}, Tag{"bokmal", suggest::Norwegian},
    Tag{"bokm\xC3\xA5l", suggest::Norwegian}, Tag{"nynorsk", suggest::Norwegian}, Tag{"da", suggest::Danish},
    Tag{"da_dk", suggest::Danish},      Tag{"dansk", suggest::Danish},      Tag{"danish", suggest::Danish},
    Tag{"de", suggest::German},         Tag{"de_de", suggest::German},      Tag{"de_at", suggest::German},
    Tag{"de_ch", suggest::German},      Tag{"deutsch", suggest::German},    Tag{"german", suggest::German},
    Tag{"ngerman", suggest::German},
};

// Changes A to Z alone, whatever the locale; other bytes, such as the two of the letter in
// bokm\xC3\xA5l, pass through untouched.
std::string Normal(std::string_view tag) {
  std::string out;
  for (const char c : tag) {
    if (c == '-') {
      out += '_';
    } else if (c >= 'A' && c <= 'Z') {
      out += static_cast<char>(c - 'A' + 'a');
    } else {
      out += c;
    }
  }
  return out;
}

const suggest::Language* Find(std::string_view normal) {
  for (const Tag& t : kTags)
    if (t.tag == normal) return &t.language();
  return nullptr;
}

}  // namespace

const suggest::Language* LanguageOfTag(std::string_view tag) {
  const std::string normal = Normal(tag);
  if (const suggest::Language* found = Find(normal)) return found;
  // ll_CC, ll_CC.UTF-8, ll_CC@variant: by its language.
  const std::size_t part = normal.find_first_of("_.@");
  // nb_NO.UTF-8 has become nb_no.utf_8, with its first separator at 2, and is found as nb. norsk_x
  // has it at 5 and is refused, as is nbx, where there is none.
  if (part == 2 || part == 3) return Find(std::string_view(normal).substr(0, part));
  return nullptr;
}

const suggest::Language* LanguageOfFileName(std::string_view path) {
  std::string_view name = path.substr(path.find_last_of('/') + 1);
  // A leading dot starts no extension, so ".lex" keeps its whole name.
  if (const std::size_t dot = name.rfind('.'); dot != std::string_view::npos && dot > 0) name = name.substr(0, dot);
  return name.empty() ? nullptr : LanguageOfTag(name);
}

std::vector<std::string> TagsOf(const suggest::Language& language) {
  std::vector<std::string> out;
  for (const Tag& t : kTags) {
    if (&t.language() != &language) continue;
    std::string tag(t.tag);
    // ll_cc as file names have it: ll_CC.
    if (const std::size_t bar = tag.find('_'); bar != std::string::npos)
      for (std::size_t i = bar + 1; i < tag.size(); ++i) tag[i] = static_cast<char>(tag[i] - 'a' + 'A');
    out.push_back(std::move(tag));
  }
  return out;
}

std::string KnownLanguageTags() {
  std::string out;
  for (const Tag& t : kTags) {
    if (!out.empty()) out += ", ";
    out += t.tag;
  }
  return out;
}

const suggest::Language* LanguageOfDictionary(std::string_view named, std::string_view path,
                                              const std::function<const suggest::Language&()>& by_letters,
                                              std::optional<dictionary::EngineError>& error) {
  // An unknown name ends the search here rather than falling through to the file name. On every
  // other way out `error` is left as it was.
  if (!named.empty()) {
    if (const suggest::Language* language = LanguageOfTag(named)) return language;
    dictionary::EngineError unknown;
    unknown.kind = dictionary::EngineError::Kind::kUnknownLanguage;
    unknown.file = named;
    error = std::move(unknown);
    return nullptr;
  }
  if (const suggest::Language* language = LanguageOfFileName(path)) return language;
  return &by_letters();
}

}  // namespace dictionary_tool

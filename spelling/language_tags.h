// The one table of the names and tags users give languages (no, nb_NO,
// norsk, de-DE, deutsch, en_GB, ...) and how a dictionary's language is
// told: named by the user, else by the dictionary's file name when that is
// a name or a tag (nb_NO.lex, NORSK.LEX), else by the letters of its words.
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dictionary/engine_error.h"
#include "spelling/suggest/language.h"

namespace dictionary_tool {

// In any case, with _ or - between its parts; a tag of a country not listed
// (de_AT) by its language alone. nullptr for a name the table lacks.
const suggest::Language* LanguageOfTag(std::string_view tag);

// The file name of a path without its folders and extension, when it is a
// name or tag in the table.
const suggest::Language* LanguageOfFileName(std::string_view path);

// The names and tags of a language in the table, in its order (as they
// would stand in file names: nb_NO).
std::vector<std::string> TagsOf(const suggest::Language& language);

// The names the table knows, for messages: "en, no, nb, ...".
std::string KnownLanguageTags();

// The language of a dictionary: `named` (a user's setting; empty: none) or
// its file name, else what `by_letters` guesses, asked only then. A name
// the table lacks is nullptr, with `error` kUnknownLanguage.
const suggest::Language* LanguageOfDictionary(std::string_view named, std::string_view path,
                                              const std::function<const suggest::Language&()>& by_letters,
                                              std::optional<dictionary::EngineError>& error);

}  // namespace dictionary_tool

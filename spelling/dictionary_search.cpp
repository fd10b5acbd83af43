/*
 * Turns the name a user gave into the path of a dictionary by trying places in a fixed order,
 * ending at the first hit or the first look-up that fails. LocateDictionary reads the environment
 * and passes the folders to FindDictionary, which falls back on FindDictionaryOfLanguage, which
 * runs FindByName for the name and then for the tags of its language. The int carries only errors,
 * so a miss is 0 with `found` empty.
 */
#include "spelling/dictionary_search.h"

#include <cstdlib>

#include "pc/files.h"
#include "spelling/language_tags.h"

namespace dictionary_tool {
namespace {

// Whether a file stands under the name, and its name on disk into `found`;
// on a failed look-up `found` is the name.
int There(const std::string& name, bool& yes, std::string& found) {
  int code = pc::FileExists(name, yes);
  if (code == 0 && yes) code = pc::ResolveOnDisk(name, found);
  if (code != 0) found = name;
  return code;
}

int FindByName(const std::string& given, std::string_view search_path, std::string& found) {
  // A dot anywhere counts: "nb.old" is tried as nb.old.LEX and then as nb.old in one folder before
  // the next.
  const bool has_extension = given.find('.') != std::string::npos;
  while (true) {
    const std::size_t colon = search_path.find(':');
    const std::string_view folder = search_path.substr(0, colon);
    // An empty entry, as in "a::b", is skipped; it would otherwise make "/NAME" and search the
    // root.
    if (!folder.empty()) {
      const std::string base = std::string(folder) + "/" + given;
      bool yes = false;
      if (const int code = There(base + ".LEX", yes, found); code != 0 || yes) return code;
      if (has_extension) {
        if (const int code = There(base, yes, found); code != 0 || yes) return code;
      }
    }
    // This has to come before the next line: npos + 1 wraps to 0, which would remove nothing and
    // search the last folder forever.
    if (colon == std::string_view::npos) return 0;
    search_path.remove_prefix(colon + 1);
  }
}

std::string Environment(const char* name) {
  const char* value = std::getenv(name);
  return value == nullptr ? std::string() : std::string(value);
}

}  // namespace

std::string DictionaryFolders(std::string_view qvdict_path, std::string_view xdg_data_home, std::string_view home) {
  if (!qvdict_path.empty()) return std::string(qvdict_path);
  if (!xdg_data_home.empty() && xdg_data_home.front() == '/') return std::string(xdg_data_home) + "/qvdict";
  if (!home.empty()) return std::string(home) + "/.local/share/qvdict";
  return {};
}

int FindDictionary(const std::string& given, std::string_view search_path, std::string& found) {
  found.clear();
  if (given.empty()) return 0;
  bool yes = false;
  if (const int code = pc::FileExists(given, yes); code != 0 || yes) {
    found = given;
    return code;
  }
  if (given.find('/') != std::string::npos) return 0;
  return FindDictionaryOfLanguage(given, search_path, found);
}

int FindDictionaryOfLanguage(const std::string& language, std::string_view search_path, std::string& found) {
  // FindByName leaves `found` alone on a miss, so it must start empty for the tests below to tell
  // a hit.
  found.clear();
  if (language.empty() || language.find('/') != std::string::npos) return 0;
  if (const int code = FindByName(language, search_path, found); code != 0 || !found.empty()) return code;
  const suggest::Language* known = LanguageOfTag(language);
  if (known == nullptr) return 0;
  // Tag order outranks folder order: the first tag's file in the last folder wins over the second
  // tag's in the first.
  for (const std::string& tag : TagsOf(*known)) {
    if (const int code = FindByName(tag, search_path, found); code != 0 || !found.empty()) return code;
  }
  return 0;
}

int LocateDictionary(const std::string& given, std::string& found) {
  found = given;
  if (given.find('/') != std::string::npos) return 0;
  bool yes = false;
  if (const int code = pc::FileExists(given, yes); code != 0 || yes) return code;
  const int code = FindDictionary(
      given, DictionaryFolders(Environment("QVDICT_PATH"), Environment("XDG_DATA_HOME"), Environment("HOME")), found);
  // FindDictionary has cleared `found`, so the name is put back.
  if (code == 0 && found.empty()) found = given;
  return code;
}

}  // namespace dictionary_tool

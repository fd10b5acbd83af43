#include "spelling/dictionary_search.h"

#include <cstdlib>

#include "pc/files.h"
#include "spelling/language_tags.h"

namespace dictionary_tool {
namespace {

std::string FindByName(const std::string& given, std::string_view search_path) {
  const bool has_extension = given.find('.') != std::string::npos;
  while (true) {
    const std::size_t colon = search_path.find(':');
    const std::string_view folder = search_path.substr(0, colon);
    if (!folder.empty()) {
      const std::string base = std::string(folder) + "/" + given;
      if (pc::FileExists(base + ".LEX")) return pc::ResolveOnDisk(base + ".LEX");
      if (has_extension && pc::FileExists(base)) return pc::ResolveOnDisk(base);
    }
    if (colon == std::string_view::npos) return {};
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

std::string FindDictionary(const std::string& given, std::string_view search_path) {
  if (given.empty()) return {};
  if (pc::FileExists(given)) return given;
  if (given.find('/') != std::string::npos) return {};
  if (std::string found = FindByName(given, search_path); !found.empty()) return found;
  const suggest::Language* language = LanguageOfTag(given);
  if (language == nullptr) return {};
  for (const std::string& tag : TagsOf(*language)) {
    if (std::string found = FindByName(tag, search_path); !found.empty()) return found;
  }
  return {};
}

std::string LocateDictionary(const std::string& given) {
  if (given.find('/') != std::string::npos || pc::FileExists(given)) return given;
  const std::string found =
      FindDictionary(given, DictionaryFolders(Environment("QVDICT_PATH"), Environment("XDG_DATA_HOME"),
                                              Environment("HOME")));
  return found.empty() ? given : found;
}

}  // namespace dictionary_tool

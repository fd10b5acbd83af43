/*
 * Turns the environment's folder settings into a list of tags and the files they name.
 * DictionaryFolders splits the search path, OfferedDictionaries scans those folders in order, and
 * DictionaryOfTag looks a tag up in the result. Tags are compared through SameTag throughout, so
 * nb-no and NB_NO are one tag.
 */
#include "enchant/dictionary_folders.h"

#include <algorithm>

#include "pc/folder_listing.h"
#include "spelling/dictionary_search.h"
#include "spelling/language_tags.h"

namespace enchant_qvdict {
namespace {

char Folded(char c) {
  if (c >= 'A' && c <= 'Z') return static_cast<char>(c - 'A' + 'a');
  return c == '-' ? '_' : c;
}

bool SameTag(std::string_view a, std::string_view b) {
  // The lengths are compared first because std::equal reads as many characters of b as a has.
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return Folded(x) == Folded(y); });
}

}  // namespace

std::vector<std::string> DictionaryFolders(std::string_view qvdict_path, std::string_view xdg_data_home,
                                           std::string_view home) {
  // The engine's folders, as every front end finds them.
  const std::string all = dictionary_tool::DictionaryFolders(qvdict_path, xdg_data_home, home);
  std::vector<std::string> folders;
  for (std::size_t at = 0; at <= all.size();) {
    std::size_t end = all.find(':', at);
    if (end == std::string::npos) end = all.size();
    // Empty pieces are dropped: "/a::/b" gives two folders, and an empty path none.
    if (end > at) folders.push_back(all.substr(at, end - at));
    at = end + 1;
  }
  return folders;
}

std::vector<OfferedDictionary> OfferedDictionaries(const std::vector<std::string>& folders) {
  std::vector<OfferedDictionary> offered;
  for (const std::string& folder : folders) {
    std::vector<std::string> names;
    if (pc::ListFolder(folder, names) != 0) continue;  // a folder that is not there offers nothing
    for (const std::string& name : names) {
      // A bare ".lex" is passed over, as it would leave an empty tag.
      if (name.size() <= 4 || !SameTag(name.substr(name.size() - 4), ".lex")) continue;
      const std::string tag = name.substr(0, name.size() - 4);
      const bool known = std::any_of(offered.begin(), offered.end(),
                                     [&](const OfferedDictionary& d) { return SameTag(d.tag, tag); });
      // The first holder of a tag stays, so an earlier folder wins over a later one.
      if (!known) offered.push_back({tag, folder + "/" + name});
    }
  }
  // A dictionary whose name is a language's (NORSK.LEX) is offered by its
  // language's tag too (nb_NO), where no other file has that tag.
  const std::size_t own = offered.size();
  // Only the entries made from file names are walked: own was taken before this loop appends to
  // the same vector.
  for (std::size_t i = 0; i < own; ++i) {
    const dictionary_tool::suggest::Language* language = dictionary_tool::LanguageOfFileName(offered[i].path);
    if (language == nullptr) continue;
    for (std::string tag : dictionary_tool::TagsOf(*language)) {
      const std::size_t bar = tag.find('_');
      if (bar == std::string::npos || bar + 1 >= tag.size()) continue;
      // The region goes to capitals, nb_no to nb_NO.
      for (std::size_t c = bar + 1; c < tag.size(); ++c)
        if (tag[c] >= 'a' && tag[c] <= 'z') tag[c] = static_cast<char>(tag[c] - 'a' + 'A');
      const bool known = std::any_of(offered.begin(), offered.end(),
                                     [&](const OfferedDictionary& d) { return SameTag(d.tag, tag); });
      if (!known) offered.push_back({tag, offered[i].path});
      // Only the first tag with a region counts, even when it was already offered.
      break;
    }
  }
  return offered;
}

std::string DictionaryOfTag(const std::vector<OfferedDictionary>& offered, std::string_view tag) {
  for (const OfferedDictionary& d : offered)
    if (SameTag(d.tag, tag)) return d.path;
  return {};
}

}  // namespace enchant_qvdict

#include "enchant/dictionary_folders.h"

#include <algorithm>

#include "pc/folder_listing.h"

namespace enchant_qvdict {
namespace {

char Folded(char c) {
  if (c >= 'A' && c <= 'Z') return static_cast<char>(c - 'A' + 'a');
  return c == '-' ? '_' : c;
}

bool SameTag(std::string_view a, std::string_view b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return Folded(x) == Folded(y); });
}

}  // namespace

std::vector<std::string> DictionaryFolders(std::string_view qvdict_path, std::string_view xdg_data_home,
                                           std::string_view home) {
  std::vector<std::string> folders;
  if (!qvdict_path.empty()) {
    for (std::size_t at = 0; at <= qvdict_path.size();) {
      std::size_t end = qvdict_path.find(':', at);
      if (end == std::string_view::npos) end = qvdict_path.size();
      if (end > at) folders.emplace_back(qvdict_path.substr(at, end - at));
      at = end + 1;
    }
    return folders;
  }
  if (!xdg_data_home.empty() && xdg_data_home.front() == '/') {
    folders.push_back(std::string(xdg_data_home) + "/qvdict");
  } else if (!home.empty()) {
    folders.push_back(std::string(home) + "/.local/share/qvdict");
  }
  return folders;
}

std::vector<OfferedDictionary> OfferedDictionaries(const std::vector<std::string>& folders) {
  std::vector<OfferedDictionary> offered;
  for (const std::string& folder : folders) {
    std::vector<std::string> names;
    if (pc::ListFolder(folder, names) != 0) continue;  // a folder that is not there offers nothing
    for (const std::string& name : names) {
      if (name.size() <= 4 || !SameTag(name.substr(name.size() - 4), ".lex")) continue;
      const std::string tag = name.substr(0, name.size() - 4);
      const bool known = std::any_of(offered.begin(), offered.end(),
                                     [&](const OfferedDictionary& d) { return SameTag(d.tag, tag); });
      if (!known) offered.push_back({tag, folder + "/" + name});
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

// Where the provider finds the main dictionaries it offers: the folders of
// $QVDICT_PATH, else $XDG_DATA_HOME/qvdict (~/.local/share/qvdict), and
// which tag names which file there.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace enchant_qvdict {

struct OfferedDictionary {
  std::string tag;   // the file's name without ".lex", as Enchant asks for it
  std::string path;
};

// The folders to look in, from the environment's values given.
std::vector<std::string> DictionaryFolders(std::string_view qvdict_path, std::string_view xdg_data_home,
                                           std::string_view home);
// Every main dictionary (a file ending ".lex", in any case) in the folders,
// by its own name, the first of a name kept; and by its language's tag
// where its name is a language's and no file bears that tag.
std::vector<OfferedDictionary> OfferedDictionaries(const std::vector<std::string>& folders);
// The file of a tag (the case of letters, and "-" for "_", not counted).
std::string DictionaryOfTag(const std::vector<OfferedDictionary>& offered, std::string_view tag);

}  // namespace enchant_qvdict

// Where a dictionary named by the user is found, the same for every front
// end: a file of that name, else NAME.LEX in the dictionary folders, else a
// dictionary named by another name or tag of the same language (-d norsk
// finds nb_NO.lex).
#pragma once
#include <string>
#include <string_view>

namespace dictionary_tool {

// The dictionary folders, separated by ':': those of $QVDICT_PATH when it
// is set, else $XDG_DATA_HOME/qvdict, else $HOME/.local/share/qvdict (an
// $XDG_DATA_HOME that is not a full path counts as unset).
std::string DictionaryFolders(std::string_view qvdict_path, std::string_view xdg_data_home, std::string_view home);

// A file of the given name, or NAME.LEX (in any case; NAME itself when it
// has an extension) in one of the folders of `search_path`, or, for a
// language name or tag of the table, a dictionary in them named by another
// of the same language, into `found` (empty when there is none; a name with
// a folder in it is never searched for). 0, or the error number of a
// look-up that failed, `found` then the name looked up: only "no such file"
// means a name is not there.
int FindDictionary(const std::string& given, std::string_view search_path, std::string& found);

// The dictionary of a language named by a name or tag of the table (or a
// name it lacks): NAME.LEX in the folders of `search_path`, else one named
// by another of the same language; never a file of the working folder.
// `found` and the result as above.
int FindDictionaryOfLanguage(const std::string& language, std::string_view search_path, std::string& found);

// The dictionary a command was given: found as above in the folders of the
// environment, else as given (so that the error is about that name). 0 or
// the error number, as above.
int LocateDictionary(const std::string& given, std::string& found);

}  // namespace dictionary_tool

// The new dictionary, complete under its temporary name, takes the place of
// the old one, which is kept as the backup.
#pragma once
#include <string>

namespace dictionary_tool {

// The names a replacement of the dictionary at `name` uses beside it: the
// extension made $$$ and BAK, in the case of the name's own extension.
std::string TemporaryNameOf(const std::string& name);
std::string BackupNameOf(const std::string& name);

// The written and closed file at `temporary` is synced and renamed to `name`;
// an old dictionary there is first renamed to `backup` (a backup already
// there is deleted to make room). Every step is checked and the first
// failure ends the replacement: nothing is renamed after it. "" or the
// message, which says where the old and the new dictionary stand.
std::string ReplaceDictionary(const std::string& temporary, const std::string& name, const std::string& backup,
                              bool old_exists);

}  // namespace dictionary_tool

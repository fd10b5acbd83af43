/*
 * Puts a finished new dictionary in the place of the old one by renames, so that after a failed
 * step the old content still stands under its own name or the backup's. Both helper names keep the
 * folder and follow the case of the extension. The order is fixed: sync the new file, clear the
 * old backup, copy the permissions, move the old file aside, move the new one in. A failed copy of
 * permissions does not stop it.
 */
#include "dictionary_tool/dictionary_replacement.h"

#include <cctype>

#include "dictionary_tool/tool_io.h"
#include "pc/files.h"

namespace dictionary_tool {
namespace {

// The name with its extension (after the last "." of the last component)
// replaced, or with one added.
std::string WithExtension(const std::string& name, const std::string& upper) {
  const std::size_t slash = name.find_last_of('/');
  const std::size_t dot = name.find_last_of('.');
  const bool has = dot != std::string::npos && (slash == std::string::npos || dot > slash);
  const std::string base = has ? name.substr(0, dot) : name;
  const std::string old_extension = has ? name.substr(dot + 1) : base.substr(slash == std::string::npos ? 0 : slash + 1);
  // One capital settles it for capitals, and so does a text without letters: "lex" gives "bak",
  // but "Lex" and "123" give "BAK". A name without an extension is judged by its last component.
  bool lower = false;
  for (const char c : old_extension) {
    if (std::isupper(static_cast<unsigned char>(c))) {
      lower = false;
      break;
    }
    if (std::islower(static_cast<unsigned char>(c))) lower = true;
  }
  std::string extension = upper;
  if (lower)
    for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return base + "." + extension;
}

}  // namespace

std::string TemporaryNameOf(const std::string& name) { return WithExtension(name, "$$$"); }
std::string BackupNameOf(const std::string& name) { return WithExtension(name, "BAK"); }

std::string ReplaceDictionary(const std::string& temporary, const std::string& name, const std::string& backup,
                              bool old_exists) {
  const std::string where = old_exists ? "; the old dictionary is " + name + ", the new one " + temporary
                                       : "; the new dictionary is " + temporary;
  {
    // Synced before the renames, so that the dictionary's name does not come to stand for data not
    // yet written out.
    pc::File written;
    int code = written.Open(temporary, pc::OpenMode::kRead);
    if (code == 0) code = written.Sync();
    if (code == 0) code = written.Close();
    if (code != 0) return temporary + ": " + Reason(code) + where;
  }
  if (old_exists) {
    if (pc::FileExists(backup)) {
      if (const int code = pc::DeleteFile(backup); code != 0)
        return "cannot delete the old backup " + backup + ": " + Reason(code) + where;
    }
    (void)pc::CopyPermissions(name, temporary);  // the new file keeps what the old one had
    if (const int code = pc::RenameFile(name, backup); code != 0)
      return "cannot rename " + name + " to " + backup + ": " + Reason(code) + where;
  }
  // The old dictionary already stands under the backup name here, so the message built at the
  // start no longer fits when old_exists is set.
  if (const int code = pc::RenameFile(temporary, name); code != 0)
    return "cannot rename " + temporary + " to " + name + ": " + Reason(code) +
           (old_exists ? "; the old dictionary is " + backup + ", the new one " + temporary : where);
  return "";
}

}  // namespace dictionary_tool

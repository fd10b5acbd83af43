/*
 * Writes the bytes to a temporary file beside the target and renames it into place, each step
 * running only while no earlier one has failed.
 */
#include "qvdict/exported_file.h"

#include "pc/files.h"

namespace dictionary_tool {

int WriteExportedFile(const std::string& path, std::string_view bytes) {
  const std::string temporary = path + ".$$$";
  pc::File file;
  int code = file.CreateNew(temporary);
  if (code == 0 && file.Write(bytes.data(), bytes.size()) != bytes.size()) code = file.Error();
  if (code == 0) code = file.Sync();
  // The file is closed even after an error, but the first error's code is kept.
  if (const int closed = file.Close(); code == 0) code = closed;
  if (code == 0) code = pc::GiveNewFilePermissions(temporary);
  if (code == 0) code = pc::RenameOver(temporary, path);
  if (code == 0) code = pc::SyncFolderOf(path);
  if (code != 0) pc::RemoveOwnFile(temporary);
  return code;
}

}  // namespace dictionary_tool

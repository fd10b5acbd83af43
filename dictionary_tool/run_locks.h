// How qvdict keeps out of another run's way. A command that writes locks the
// folder where its dictionary is replaced and the dictionary file itself
// before it reads or creates anything, and holds both to its end. A reader
// needs no lock, as a rename gives it the old file or the new one whole, save
// for a file with more than one link, which a writer rewrites in place.
// A lock another run holds is waited for (saying so on standard error); after
// the wait the run ends with exit code 2 before it has touched anything.
#pragma once
#include <string>

#include "pc/files.h"
#include "pc/folder_lock.h"

namespace dictionary_tool {

// The folder of the dictionary's replacement (links followed).
void LockFolderOf(const std::string& dict, pc::FolderLocks& locks);
// An exclusive lock through the descriptor the writer reads the file by.
void LockForChange(pc::File& file, const std::string& dict);
// A shared lock when the file has more than one link.
void LockForReading(pc::File& file, const std::string& dict);

}  // namespace dictionary_tool

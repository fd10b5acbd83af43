// How qvdict keeps out of another run's way. A command that writes locks the
// folder where its dictionary is replaced and the dictionary file itself
// before it reads or creates anything, and holds both to its end (readers:
// see file_locks.h).
#pragma once
#include <string>

#include "pc/files.h"
#include "pc/folder_lock.h"
#include "spelling/file_locks.h"

namespace dictionary_tool {

// The folder of the dictionary's replacement (links followed).
void LockFolderOf(const std::string& dict, pc::FolderLocks& locks);
// The folder itself, for the dictionary named (taken again: any lock the
// locks held before is given up).
void LockFolder(const std::string& dict, const std::string& folder, pc::FolderLocks& locks);
// An exclusive lock through the descriptor the writer reads the file by.
void LockForChange(pc::File& file, const std::string& dict);
// A shared lock when the file has more than one link.
void LockForReadingOrEnd(pc::File& file, const std::string& dict);
// What this run has told of its locks (one run a process).
LockNotices& RunLockNotices();

}  // namespace dictionary_tool
